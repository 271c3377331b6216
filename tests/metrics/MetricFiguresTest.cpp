/*
 * Tests for the per cent figures computed from disk space, read through a FakeDiskSpace, and from
 * a MemoryStatus record.
 */
#include "metrics/MetricFigures.h"
#include "platform/fake/FakeSystemReadings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(DriveUsage, RoundsTheUsedShareHalfToEvenAndTellsNoFigureFromZero) {
    FakeDiskSpace disks;
    disks.drives = {{"/three-free", {8, 3}},  // 62.5
                    {"/one-free", {8, 1}},    // 87.5
                    {"/empty", {1000, 1000}}, // 0
                    {"/full", {1000, 0}},     // 100
                    {"/no-size", {0, 0}},     {"/more-free-than-size", {10, 20}}};
    const std::pair<const char*, Figure> cases[] = {
        {"/three-free", 62},
        {"/one-free", 88},
        {"/empty", 0},
        {"/full", 100},
        {"/no-size", std::nullopt},
        {"/more-free-than-size", 0},
        {"/unreadable", std::nullopt},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(driveUsage(disks, path), expected) << path;
}

TEST(DriveUsage, KeepsSixtyFourBitSizesExact) {
    FakeDiskSpace disks;
    // 5 TiB used of 8 TiB is exactly 62.5 only if 64-bit sizes are kept without loss, and it
    // rounds to 62.
    disks.drives = {{"/big", {8ull << 40, 3ull << 40}}}; // 8 TiB, 3 TiB free
    EXPECT_EQ(driveUsage(disks, "/big"), 62);
}

TEST(VirtualMemoryUsage, IsTheRoundedUsedShareOfTheTotal) {
    MemoryStatus memory;
    // 2,147,352,576 - 1,073,676,288 leaves exactly half of the total in use, which gives 50. A
    // zero total gives no figure.
    memory.totalVirtual = 2'147'352'576;
    memory.availVirtual = 1'073'676'288;
    EXPECT_EQ(virtualMemoryUsage(memory), 50);
    memory.totalVirtual = 0;
    EXPECT_EQ(virtualMemoryUsage(memory), std::nullopt);
}

} // namespace
} // namespace korvane
