#include "platform/linux/LinuxProcessTable.h"
#include "platform/linux/MetricsFixtures.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Processes 1 (1 thread) and 42 (12 threads, a name with spaces and parentheses);
// 977 has no stat file (it ended) and "sys" is no process.
TEST(LinuxProcessTable, CountsProcessesAndTheirThreads) {
    LinuxProcessTable table(test::metricsFixture("processes"));
    const auto counts = table.count();
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->processes, 2);
    EXPECT_EQ(counts->threads, 13);
}

TEST(LinuxProcessTable, CountsTheLiveSystemIncludingThisProcess) {
    LinuxProcessTable table("/");
    const auto counts = table.count();
    ASSERT_TRUE(counts);
    EXPECT_GE(counts->processes, 1);
    EXPECT_GE(counts->threads, counts->processes);
}

} // namespace
} // namespace korvane
