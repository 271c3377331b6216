/*
 * Tests replaceFile, which writes a whole file with a given mode and returns an empty string on
 * success or a sentence naming the problem. The checks cover the mode, leaving no other file
 * beside the result, and reporting a missing folder. They also cover Replaces::RegularFileOnly,
 * under which only an absent path or a regular file is replaced. FIFOs, folders, symbolic links,
 * sockets and devices are left as they were.
 */
#include "platform/linux/FileWriting.h"

#include "platform/TempFolder.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvane {
namespace {

TEST(FileWriting, ReplacesAFileWholeWithItsModeAndLeavesNothingBeside) {
    test::TempFolder folder;
    const auto file = folder.path() / "metrics.prom";
    std::ofstream(file) << "old";
    EXPECT_EQ(replaceFile(file, "new text\n", 0644), "");
    EXPECT_EQ(test::fileText(file), "new text\n");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    // A single entry in the folder shows that no temporary file was left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(FileWriting, AFolderThatIsMissingIsReported) {
    test::TempFolder folder;
    const std::string problem = replaceFile(folder.path() / "none" / "m.prom", "x", 0644);
    EXPECT_NE(problem.find("cannot create a file in"), std::string::npos) << problem;
}

TEST(FileWriting, OnlyARegularFileOrNothingIsReplacedWhenAsked) {
    test::TempFolder folder;
    const auto target = folder.path() / "target";
    std::ofstream(target) << "kept";
    struct Case {
        const char* name;
        // Each case builds one kind of filesystem object at the given path.
        std::function<bool(const std::filesystem::path&)> make; // false: cannot here
        bool replaced;
    };
    const Case cases[] = {
        {"nothing", [](const auto&) { return true; }, true},
        {"a regular file", [](const auto& path) { return bool(std::ofstream(path) << "old"); },
         true},
        {"a FIFO", [](const auto& path) { return ::mkfifo(path.c_str(), 0600) == 0; }, false},
        {"a folder", [](const auto& path) { return std::filesystem::create_directory(path); },
         false},
        {"a link to a regular file",
         [&target](const auto& path) { return ::symlink(target.c_str(), path.c_str()) == 0; },
         false},
        {"a link to nothing",
         [](const auto& path) { return ::symlink("/nonexistent", path.c_str()) == 0; }, false},
        {"a socket",
         [](const auto& path) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // strncpy copies at most one byte less than sun_path holds, so the zeroed initializer
             // keeps the path terminated.
             std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound =
                 ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return bound;
         },
         false},
        {"a device (as root)",
         [](const auto& path) { return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const auto path = folder.path() / "m.prom";
        std::filesystem::remove_all(path);
        // A case whose make fails (a device needs root) is skipped rather than failed.
        if (!item.make(path))
            continue;
        // lstat rather than stat, so a link is examined itself and not its target. Matching mode
        // and inode afterwards show the object was neither replaced nor recreated.
        struct stat before {};
        ::lstat(path.c_str(), &before);
        const std::string problem = replaceFile(path, "new\n", 0644, Replaces::RegularFileOnly);
        struct stat after {};
        ::lstat(path.c_str(), &after);
        if (item.replaced) {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(test::fileText(path), "new\n");
        } else {
            EXPECT_NE(problem.find("not a regular file"), std::string::npos) << problem;
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_ino, before.st_ino);
        }
    }
    // None of the link cases may write through to the file they point at.
    EXPECT_EQ(test::fileText(target), "kept");
}

} // namespace
} // namespace korvane
