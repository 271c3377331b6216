/*
 * Checks that LinuxMountChanges hands the fixture's open mountinfo descriptor to the scheduler and
 * calls back when that descriptor is signalled. Releasing the watch handle must unregister and
 * close the descriptor, and a root without a mount table gives no watch.
 */
#include "platform/linux/LinuxMountChanges.h"

#include "platform/fake/VirtualScheduler.h"
#include "platform/linux/MetricsFixtures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace korvane {
namespace {

// The watched descriptor is the one the kernel signals: find it among the open ones.
int openMountinfoDescriptor(const std::filesystem::path& mountinfo) {
    struct stat wanted {};
    ::stat(mountinfo.c_str(), &wanted);
    // Descriptors 0 to 2 are the standard streams, so the scan starts at 3; comparing inode and
    // device finds the file whatever path opened it.
    for (int fd = 3; fd < 1024; ++fd) {
        struct stat open {};
        if (::fstat(fd, &open) == 0 && open.st_ino == wanted.st_ino && open.st_dev == wanted.st_dev)
            return fd;
    }
    return -1;
}

TEST(LinuxMountChanges, WatchesTheMountTableWhileTheWatchLives) {
    VirtualScheduler scheduler;
    const auto root = test::metricsFixture("mounts");
    LinuxMountChanges changes(root, scheduler);
    int changed = 0;
    auto watch = changes.watch([&] { ++changed; });
    ASSERT_NE(watch, nullptr);
    const int fd = openMountinfoDescriptor(root / "proc/self/mountinfo");
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(scheduler.signalDescriptor(fd));
    EXPECT_EQ(changed, 1);

    // Releasing the handle ends the watch: the scheduler then has no handler for the descriptor,
    // and fcntl fails on it.
    watch.reset();
    EXPECT_FALSE(scheduler.signalDescriptor(fd));
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the descriptor is closed";
}

TEST(LinuxMountChanges, NoWatchWithoutAMountTable) {
    VirtualScheduler scheduler;
    LinuxMountChanges changes(test::metricsFixture("cpu"), scheduler);
    EXPECT_EQ(changes.watch([] {}), nullptr);
}

} // namespace
} // namespace korvane
