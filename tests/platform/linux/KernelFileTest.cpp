#include "platform/linux/KernelFile.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace korvane {
namespace {

TEST(KernelFile, EveryReadGivesTheWholeCurrentContents) {
    test::TempFolder folder;
    const auto path = folder.path() / "counters";
    KernelFile file(path);
    EXPECT_FALSE(file.read()) << "not there yet";

    const std::string large(20000, 'x'); // more than one read's buffer
    const std::string contents[] = {"first\n", large, "short\n"};
    for (const std::string& text : contents) {
        std::ofstream(path) << text; // rewritten in place, as the kernel's files change
        EXPECT_EQ(file.read(), text);
    }
}

TEST(KernelFile, AKernelFileReadsAgainFromItsStart) {
    KernelFile meminfo("/proc/meminfo");
    for (int i = 0; i < 2; ++i) {
        const auto text = meminfo.read();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->rfind("MemTotal:", 0), 0u) << *text;
    }
}

} // namespace
} // namespace korvane
