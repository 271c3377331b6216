/*
 * Tests callerDiskBytes, which turns statvfs counts into a total and the bytes free to the caller
 * the way df does. It also runs LinuxDiskSpace::read on real paths. Blocks reserved for root count
 * in neither figure: the total is used blocks plus available blocks, times f_frsize.
 */
#include "platform/linux/LinuxDiskSpace.h"
#include "metrics/MetricFigures.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct BlocksCase {
    const char* name;
    std::uint64_t blocks, free, available;
    std::uint64_t totalBlocks;
    int usage; // df's Use%, rounded
};

TEST(LinuxDiskSpace, RootsReservedBlocksBelongToNeitherTotalNorFree) {
    // For the first case, 1000 − 927 = 73 blocks are used, and the total is 73 + 310 = 383.
    // usedShare gives 73 / 383 ≈ 19.06, so 19.
    const BlocksCase cases[] = {
        // 69 % when every block counts, 19 % in df
        {"many reserved blocks", 1000, 927, 310, 73 + 310, 19},
        {"a few reserved blocks", 1000, 850, 810, 150 + 810, 16},
        {"nothing reserved", 1000, 250, 250, 1000, 75},
        {"a full disk for the user", 1000, 50, 0, 950, 100},
    };
    for (const BlocksCase& c : cases) {
        SCOPED_TRACE(c.name);
        struct statvfs info {};
        info.f_frsize = 4096;
        info.f_blocks = c.blocks;
        info.f_bfree = c.free;
        info.f_bavail = c.available;
        const DiskBytes bytes = callerDiskBytes(info);
        EXPECT_EQ(bytes.total, c.totalBlocks * 4096);
        EXPECT_EQ(bytes.freeToCaller, c.available * 4096);
        EXPECT_EQ(usedShare(bytes.total, bytes.freeToCaller), c.usage);
    }
}

TEST(LinuxDiskSpace, ReadsTheFilesystemOfAPathAndNotAMissingOne) {
    LinuxDiskSpace disks;
    const auto root = disks.read("/");
    ASSERT_TRUE(root);
    EXPECT_GE(root->total, root->freeToCaller);
    // A path that does not exist gives no reading instead of figures.
    EXPECT_FALSE(disks.read("/no/such/folder/here"));
}

} // namespace
} // namespace korvane
