#include "metrics/TopProcesses.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeSystemReadings.h"
#include "platform/fake/VirtualScheduler.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr std::uint64_t kMiB = 1048576;

class TopProcessesTest : public testing::Test {
protected:
    VirtualScheduler scheduler;
    FakeClock clock{scheduler, 45000};
    FakeProcessTable table;
    TopProcesses top{table, clock};

    void setTable(std::uint64_t totalTicks, std::vector<ProcessUsage> processes) {
        table.table = ProcessUsages{totalTicks, std::move(processes)};
    }
};

// Shares over the ticks between two readings, the three busiest and the three largest;
// a process new since the first reading and one whose id now names another program have
// no share yet.
TEST_F(TopProcessesTest, TheBusiestAndTheLargestFromTwoReadings) {
    setTable(1000, {{1, "firefox", 500, 2150 * kMiB},
                    {2, "code", 100, 900 * kMiB},
                    {3, "Xorg", 50, 120 * kMiB},
                    {4, "bash", 10, 4 * kMiB},
                    {5, "old", 10, 1 * kMiB}});
    const auto& first = top.read();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->cpu.empty()) << "a share needs two readings";
    EXPECT_EQ(first->memory,
              (std::vector<ProcessFigure>{
                  {"firefox", 2150.0 * kMiB}, {"code", 900.0 * kMiB}, {"Xorg", 120.0 * kMiB}}));
    EXPECT_EQ(largestLine(first->memory), "Largest: firefox 2.1 GB, code 900 MB, Xorg 120 MB");
    EXPECT_EQ(mostActiveLine(first->cpu), "");

    setTable(2000, {{1, "firefox", 930, 2150 * kMiB},
                    {2, "code", 220, 900 * kMiB},
                    {3, "Xorg", 100, 120 * kMiB},
                    {4, "bash", 10, 4 * kMiB},
                    {5, "reused", 900, 1 * kMiB},
                    {6, "new", 800, 1 * kMiB}});
    scheduler.advance(1000);
    const auto& second = top.read();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cpu,
              (std::vector<ProcessFigure>{{"firefox", 43}, {"code", 12}, {"Xorg", 5}}));
    EXPECT_EQ(mostActiveLine(second->cpu), "Most active: firefox 43 %, code 12 %, Xorg 5 %");
    EXPECT_EQ(table.tableReads, 2);
}

// Read at most once a second, however often asked; a table that cannot be read gives
// nothing, and the next share starts from the next reading.
TEST_F(TopProcessesTest, ReadsAtMostOnceASecondAndForgetsAnUnreadableTable) {
    setTable(1000, {{1, "a", 0, kMiB}});
    top.read();
    scheduler.advance(999);
    top.read();
    EXPECT_EQ(table.tableReads, 1);
    scheduler.advance(1);
    top.read();
    EXPECT_EQ(table.tableReads, 2);

    table.table.reset();
    scheduler.advance(1000);
    EXPECT_FALSE(top.read());
    setTable(3000, {{1, "a", 1000, kMiB}});
    scheduler.advance(1000);
    ASSERT_TRUE(top.read());
    EXPECT_TRUE(top.read()->cpu.empty());
}

} // namespace
} // namespace korvane
