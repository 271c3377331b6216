/*
 * Tests LinuxCpuCounters, which reads the summary "cpu" line of proc/stat under a given root. It
 * reports the processor count, the idle time and a system time taken from the clock's monotonic
 * side. Idle time is idle plus iowait ticks, scaled by idleStep, the length of one tick at the
 * given tick rate. A count whose time cannot fit in 64 bits, or a missing file, gives no reading.
 */
#include "platform/linux/LinuxCpuCounters.h"
#include "platform/TempFolder.h"
#include "platform/fake/FakeClock.h"
#include "platform/linux/MetricsFixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace korvane {
namespace {

TEST(LinuxCpuCounters, ReadsProcessorsIdlePlusIowaitAndMonotonicTime) {
    VirtualScheduler scheduler;
    FakeClock clock(scheduler, makeDate(2026, 12, 13, 9, 0, 0));
    // At 100 ticks per second one tick is 10 ms, and idleStep is 100'000, so times are in 100 ns
    // units. The 1500 ms advanced here therefore reads as 15'000'000.
    scheduler.advance(1500);
    // idle 3699176 + iowait 2305 ticks
    struct Case {
        long ticksPerSecond;
        std::int64_t idleTime, idleStep;
    };
    // 3699176 + 2305 = 3701481 ticks, times 100'000 per tick at 100 Hz or 40'000 per tick at 250
    // Hz.
    const Case cases[] = {{100, 3'701'481LL * 100'000, 100'000},
                          {250, 3'701'481LL * 40'000, 40'000}};
    for (const auto& [ticksPerSecond, idleTime, idleStep] : cases) {
        LinuxCpuCounters counters(test::metricsFixture("cpu"), clock, ticksPerSecond);
        const auto reading = counters.read();
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->processorCount, 2u);
        EXPECT_EQ(reading->idleTime, idleTime) << ticksPerSecond;
        EXPECT_EQ(reading->systemTime, 15'000'000);
        EXPECT_EQ(reading->idleStep, idleStep);
    }
}

TEST(LinuxCpuCounters, CountsBeyondSixtyFourBitsOfTimeAreUnreadable) {
    VirtualScheduler scheduler;
    FakeClock clock(scheduler, makeDate(2026, 12, 13, 9, 0, 0));
    // The counts fill the idle and iowait columns: the unsigned 64-bit maximum, the signed
    // maximum, and two values whose sum passes it. Once scaled to time, none of them fits.
    for (const char* counts : {"18446744073709551615 0", "9223372036854775807 0",
                               "9223372036854775000 9223372036854775000"}) {
        test::TempFolder root;
        std::filesystem::create_directories(root.path() / "proc");
        std::ofstream(root.path() / "proc/stat")
            << "cpu  1 2 3 " << counts << " 0 0\ncpu0 1 2 3 4 5 0 0\n";
        LinuxCpuCounters counters(root.path(), clock, 100);
        EXPECT_FALSE(counters.read()) << counts;
    }
}

TEST(LinuxCpuCounters, IgnoresTheWallClock) {
    VirtualScheduler scheduler;
    FakeClock clock(scheduler, makeDate(2026, 12, 13, 9, 0, 0));
    LinuxCpuCounters counters(test::metricsFixture("cpu"), clock, 100);
    const auto before = counters.read()->systemTime;
    // Moving only the wall clock must leave systemTime as it was.
    clock.shiftWallClock(-1.0);
    EXPECT_EQ(counters.read()->systemTime, before);
}

TEST(LinuxCpuCounters, AMissingStatFileGivesNoReading) {
    VirtualScheduler scheduler;
    FakeClock clock(scheduler, makeDate(2026, 12, 13, 9, 0, 0));
    LinuxCpuCounters counters(test::metricsFixture("memory"), clock, 100);
    EXPECT_FALSE(counters.read());
}

} // namespace
} // namespace korvane
