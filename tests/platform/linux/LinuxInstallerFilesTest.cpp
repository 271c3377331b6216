/*
 * Tests LinuxInstallerFiles, which stores a downloaded installer and starts it. store picks the
 * first root that is the caller's own private folder on a filesystem that allows programs to run.
 * It makes a fresh 0700 folder there for each download and writes the file with mode 0600. start
 * sets the file to 0700 and runs it in a session of its own with every signal at its default, and
 * discard removes the download's folder. The installer scripts report through a FIFO that the test
 * reads, and problems come back as text, empty on success.
 */
#include "platform/linux/LinuxInstallerFiles.h"

#include "platform/TempFolder.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {
namespace {

namespace fs = std::filesystem;

// lstat gives a symlink's own mode rather than its target's, and 07777 keeps the setuid, setgid
// and sticky bits in the comparison.
mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

struct LinuxInstallerFilesTest : ::testing::Test {
    test::TempFolder root;
    // The only root is the temporary folder, so every stored file ends up one folder below it.
    LinuxInstallerFiles files{{root.path()}};

    // What the installer writes to the pipe `fifo`, "" when nothing within ten seconds.
    static std::string reportOf(int reader) {
        // The loop ends when read returns 0 after the script's writer closes, or when poll sees no
        // data for ten seconds.
        pollfd ready{reader, POLLIN, 0};
        std::string text;
        char buffer[256];
        ssize_t got = 0;
        while (::poll(&ready, 1, 10000) == 1 && (got = ::read(reader, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }
};

TEST_F(LinuxInstallerFilesTest, StoresEachDownloadInAFreshPrivateFolder) {
    // Something left where a shared temporary path would have put the file.
    std::ofstream(root.path() / "korvaneinstall.run") << "left over";
    const StoredInstaller first = files.store("korvaneinstall.run", "first");
    const StoredInstaller second = files.store("korvaneinstall.run", "second");
    for (const StoredInstaller& stored : {first, second}) {
        ASSERT_FALSE(stored.path.empty()) << stored.problem;
        const fs::path folder = fs::path(stored.path).parent_path();
        EXPECT_EQ(folder.parent_path(), root.path());
        EXPECT_EQ(fs::path(stored.path).filename(), "korvaneinstall.run");
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_EQ(modeOf(stored.path), 0600u) << "not executable before it is checked";
    }
    // Two stores under the same name must get different folders.
    EXPECT_NE(fs::path(first.path).parent_path(), fs::path(second.path).parent_path());
    EXPECT_EQ(test::fileText(first.path), "first");
    EXPECT_EQ(test::fileText(second.path), "second");
    EXPECT_EQ(test::fileText(root.path() / "korvaneinstall.run"), "left over");

    // discard removes the whole folder of the first download and leaves the second alone.
    files.discard(first.path);
    EXPECT_FALSE(fs::exists(fs::path(first.path).parent_path()));
    EXPECT_TRUE(fs::exists(second.path));
}

TEST_F(LinuxInstallerFilesTest, RefusesNamesThatAreNoPlainFileName) {
    // Each name is either empty, a dot entry, or holds a slash, so none is a single plain file
    // name.
    for (const char* name : {"", ".", "..", "../escape", "a/b"}) {
        const StoredInstaller stored = files.store(name, "x");
        EXPECT_TRUE(stored.path.empty()) << name;
        EXPECT_FALSE(stored.problem.empty()) << name;
    }
    // The name is refused before any folder is made.
    EXPECT_TRUE(fs::is_empty(root.path())) << "no folder is left behind";
}

TEST_F(LinuxInstallerFilesTest, StartsTheInstallerInASessionOfItsOwn) {
    const fs::path fifo = root.path() / "report";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO opened for reading without O_NONBLOCK would wait for a writer; nonblocking returns at
    // once.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const StoredInstaller stored =
        files.store("korvaneinstall.run", "#!/bin/sh\nread -r _ _ _ _ _ session _ < /proc/$$/stat\n"
                                          "echo \"$session\" > " +
                                              fifo.string() + "\n");
    ASSERT_FALSE(stored.path.empty()) << stored.problem;
    EXPECT_EQ(files.start(stored.path), "");
    // start changes the mode from 0600 to 0700.
    EXPECT_EQ(modeOf(stored.path), 0700u);

    pollfd ready{reader, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 10000), 1) << "the installer did not report";
    char text[32] = {};
    ASSERT_GT(::read(reader, text, sizeof text - 1), 0);
    ::close(reader);
    // A session id other than the test's shows the installer runs in a new session; one above zero
    // shows a number was read.
    EXPECT_NE(std::atoi(text), ::getsid(0));
    EXPECT_GT(std::atoi(text), 0);
}

// After storing, the name is replaced by a symlink to another script, and start must still run the
// stored contents. SIGPIPE is ignored and SIGUSR1 blocked in the test process while start runs,
// and the installer must report empty SigBlk and SigIgn masks, so start resets both.
TEST_F(LinuxInstallerFilesTest, StartsExactlyTheStoredFileWithEverySignalAtItsDefault) {
    const fs::path fifo = root.path() / "report";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // Appended to both scripts, so either one would write into the FIFO.
    const std::string report = " >" + fifo.string() + "\n";
    const StoredInstaller stored = files.store(
        "korvaneinstall.run",
        "#!/bin/sh\n{ echo stored; grep -E '^Sig(Blk|Ign)' /proc/self/status; }" + report);
    ASSERT_FALSE(stored.path.empty()) << stored.problem;
    // The name now leads elsewhere: through a link, then to another file.
    const fs::path other = root.path() / "other.run";
    std::ofstream(other) << "#!/bin/sh\necho other" << report;
    fs::permissions(other, fs::perms::owner_all);
    fs::remove(stored.path);
    fs::create_symlink(other, stored.path);

    struct sigaction ignore {
    }, saved{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &saved);
    sigset_t blocked, savedMask;
    ::sigemptyset(&blocked);
    ::sigaddset(&blocked, SIGUSR1);
    ::sigprocmask(SIG_BLOCK, &blocked, &savedMask);
    EXPECT_EQ(files.start(stored.path), "");
    ::sigaction(SIGPIPE, &saved, nullptr);
    ::sigprocmask(SIG_SETMASK, &savedMask, nullptr);

    EXPECT_EQ(reportOf(reader), "stored\nSigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
    ::close(reader);
}

// Every unusable root must add its own reason to one problem text. The noexec root is tried only
// when the tmpfs mount succeeds, which needs the right to mount.
TEST(LinuxInstallerFilesRoots, UsesOnlyAPrivateFolderWhereProgramsMayRun) {
    test::TempFolder temp;
    const fs::path foreign = temp.path() / "foreign", link = temp.path() / "link",
                   shared = temp.path() / "shared", noexec = temp.path() / "noexec",
                   own = temp.path() / "own";
    fs::create_directory(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    fs::create_directory_symlink(temp.path(), link);
    fs::create_directory(shared);
    // all | sticky_bit is mode 01777, writable by everyone.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    fs::create_directory(noexec);
    const bool mounted =
        ::mount("none", noexec.c_str(), "tmpfs", MS_NOEXEC, "size=1m,mode=700") == 0;

    LinuxInstallerFiles unusable({foreign, link, shared, noexec});
    const StoredInstaller refused = unusable.store("korvaneinstall.run", "x");
    EXPECT_EQ(refused.path, "");
    for (const char* why :
         {"belongs to another user", "is not a folder", "may be written by others"})
        EXPECT_NE(refused.problem.find(why), std::string::npos) << refused.problem;
    if (mounted) {
        EXPECT_NE(refused.problem.find("noexec"), std::string::npos) << refused.problem;
    }

    // With own added last, store skips the four unusable roots and uses own, placing the file two
    // levels below it.
    LinuxInstallerFiles files({foreign, link, shared, noexec, own});
    const StoredInstaller stored = files.store("korvaneinstall.run", "x");
    EXPECT_EQ(fs::path(stored.path).parent_path().parent_path(), own) << stored.problem;
    if (mounted)
        ::umount(noexec.c_str());
    else
        std::cout << "[ NOTE     ] no noexec mount here: that case was not tried\n";
}

TEST_F(LinuxInstallerFilesTest, SaysWhyAFileCannotBeStarted) {
    // The contents are neither a script with "#!" nor a program, so starting the file fails and
    // the problem mentions exec. A missing file gives a problem too.
    const StoredInstaller stored = files.store("korvaneinstall.run", "not a program");
    ASSERT_FALSE(stored.path.empty());
    EXPECT_NE(files.start(stored.path).find("exec"), std::string::npos);
    EXPECT_NE(files.start((root.path() / "missing").string()), "");
}

} // namespace
} // namespace korvane
