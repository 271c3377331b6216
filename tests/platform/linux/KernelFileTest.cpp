#include "platform/linux/KernelFile.h"
#include "platform/TempFolder.h"
#include "platform/linux/Descriptor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {
namespace {

TEST(KernelFile, EveryReadGivesTheWholeCurrentContents) {
    test::TempFolder folder;
    const auto path = folder.path() / "counters";
    KernelFile file(path, KernelFileKind::Table);
    EXPECT_FALSE(file.read()) << "not there yet";

    const std::string large(20000, 'x'); // more than one read's buffer
    const std::string contents[] = {"first\n", large, "short\n"};
    for (const std::string& text : contents) {
        std::ofstream(path) << text; // rewritten in place, as the kernel's files change
        EXPECT_EQ(file.read(), text);
    }
}

TEST(KernelFile, AKernelFileReadsAgainFromItsStart) {
    KernelFile meminfo("/proc/meminfo", KernelFileKind::Table);
    for (int i = 0; i < 2; ++i) {
        const auto text = meminfo.read();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->rfind("MemTotal:", 0), 0u) << *text;
    }
}

// Whatever stands in a file's place, a read ends at once: a device or a FIFO is never
// read, and a file is read only as far as its kind allows.
TEST(KernelFile, OnlyARegularFileWithinItsKindsBoundIsRead) {
    test::TempFolder folder;
    const auto sized = [](std::size_t bytes) {
        return [bytes](const std::filesystem::path& path) {
            std::ofstream(path).close();
            std::filesystem::resize_file(path, bytes);
        };
    };
    // A writer holds the FIFO open, so a blocking read would wait for ever.
    int writer = -1;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        KernelFileKind kind;
        bool readable;
    };
    const Case cases[] = {
        {"a value of 4 KiB", sized(4096), KernelFileKind::Value, true},
        {"a value one byte longer", sized(4097), KernelFileKind::Value, false},
        {"a table of 16 MiB", sized(16u << 20), KernelFileKind::Table, true},
        {"a table one byte longer", sized((16u << 20) + 1), KernelFileKind::Table, false},
        {"a link to an endless device",
         [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
         KernelFileKind::Table, false},
        {"a FIFO with a writer",
         [&writer](const auto& path) {
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
             writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
         },
         KernelFileKind::Value, false},
        {"a folder", [](const auto& path) { std::filesystem::create_directory(path); },
         KernelFileKind::Value, false},
    };
    int index = 0;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const auto path = folder.path() / std::to_string(index++);
        item.make(path);
        KernelFile file(path, item.kind);
        const auto text = file.read();
        EXPECT_EQ(text.has_value(), item.readable);
        if (text) {
            EXPECT_EQ(text->size(), std::filesystem::file_size(path));
        }
    }
    const Descriptor closed(writer);
}

} // namespace
} // namespace korvane
