/*
 * Checks that LinuxMemoryStatus turns a fixture's meminfo into byte figures and percentages. It
 * also covers an overcommitted fixture that leaves no virtual memory, and a fixture without the
 * file, which gives no reading.
 */
#include "platform/linux/LinuxMemoryStatus.h"
#include "metrics/MetricFigures.h"
#include "platform/linux/MetricsFixtures.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr std::uint64_t kKiB = 1024;

TEST(LinuxMemoryStatus, MapsMeminfoToMemoryPageFileAndCommitCharge) {
    LinuxMemoryStatus source(test::metricsFixture("memory"));
    const auto status = source.read();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->memoryLoad, 25u); // 2 000 000 of 8 000 000 kB not available
    EXPECT_EQ(status->totalPhysical, 8'000'000 * kKiB);
    EXPECT_EQ(status->availPhysical, 6'000'000 * kKiB);
    EXPECT_EQ(status->totalPageFile, 2'000'000 * kKiB);
    EXPECT_EQ(status->availPageFile, 1'500'000 * kKiB);
    EXPECT_EQ(status->totalVirtual, 6'000'000 * kKiB);
    EXPECT_EQ(status->availVirtual, 1'500'000 * kKiB);
    // virtualMemoryUsage is the used share of the virtual total: (6 000 000 − 1 500 000) / 6 000
    // 000 = 75 %.
    EXPECT_EQ(virtualMemoryUsage(*status), 75);
}

TEST(LinuxMemoryStatus, AnOvercommittedSystemHasNoVirtualMemoryLeft) {
    LinuxMemoryStatus source(test::metricsFixture("memory-overcommitted"));
    const auto status = source.read();
    ASSERT_TRUE(status);
    // 98.75 is reported as 99, so the load is not cut down to 98.
    EXPECT_EQ(status->memoryLoad, 99u); // 98.75
    EXPECT_EQ(status->availVirtual, 0u);
    // With no virtual memory available, usage reads the full 100.
    EXPECT_EQ(virtualMemoryUsage(*status), 100);
}

TEST(LinuxMemoryStatus, AMissingFileGivesNoReading) {
    LinuxMemoryStatus source(test::metricsFixture("cpu"));
    // The cpu fixture has no meminfo, so read gives an empty result.
    EXPECT_FALSE(source.read());
}

} // namespace
} // namespace korvane
