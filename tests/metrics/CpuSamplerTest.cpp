/*
 * Tests for clsCPUUsageNT, which turns idle-time and elapsed-time counters from a FakeCpuCounters
 * source into a whole activity per cent, and for the factory that creates and primes it.
 * Initialize takes the starting reading. Each Query reads again and measures from the last reading
 * it kept. It answers -1 when it cannot measure, and each test shows which readings are then kept
 * as the start.
 */
#include "metrics/CpuSamplerFactory.h"
#include "metrics/CpuUsageNT.h"
#include "platform/fake/FakeSystemReadings.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvane {
namespace {

struct ActivityCase {
    std::int64_t idle;
    std::int64_t elapsed;
    unsigned processors;
    std::int32_t expected;
};

// The activity is 100 minus the idle-to-elapsed ratio, as a per cent, shared over the processors.
// The ratio is kept to four decimals, the result is rounded to four decimals and then floored. For
// example, 5,000,000 idle over 10,000,000 on 3 processors gives 100 - 50/3 = 83.3333, which
// becomes 83. No elapsed time counts as fully busy. Results may fall below 0, down to the lowest
// 32-bit value.
TEST(CpuUsageNT, ComputesActivityInFixedPointAndFloorsTheResult) {
    const ActivityCase cases[] = {
        {9'000'000, 10'000'000, 1, 10},   // ratio 0.9
        {15'000'000, 10'000'000, 2, 25},  // 100 - 150 / 2
        {8'765'432, 10'000'000, 1, 12},   // ratio kept as 0.8765: 12.35
        {620'001, 10'000, 100, 37},       // 37.9999 is floored, not rounded up
        {5'000'000, 10'000'000, 3, 83},   // 83.3333
        {0, 0, 1, 100},                   // no time elapsed
        {11'000'000, 10'000'000, 1, -10}, // more idle than time: below 0
        {0, 10'000'000, 4, 100},          // fully busy
        {40'000'000, 10'000'000, 4, 0},   // fully idle
        {14'999'950, 10'000'000, 2, 25},  // ratio 1.49999 rounds to 1.5000
        {9'000'049, 10'000'000, 1, 10},   // ratio 0.9000049 is kept as 0.9000
        {1'280'001, 10'000, 256, 50},     // 49.99996 rounds to four decimals before the floor
        // Counters near the 64-bit limit stay in range: the lowest figure.
        {std::numeric_limits<std::int64_t>::max(), 1, 1, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<std::int64_t>::max(), 0, 1, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsCPUUsageNT::activity(c.idle, c.elapsed, c.processors), c.expected)
            << c.idle << " over " << c.elapsed << " on " << c.processors;
}

// CpuCounterReading holds the processor count, the idle time and the elapsed time. With 2
// processors, 10,000,000 idle over 10,000,000 elapsed gives a ratio of 1.0, which is half of the 2
// processors, so 50.
TEST(CpuUsageNT, MeasuresEachSampleSinceTheLastGoodOne) {
    FakeCpuCounters counters;
    clsCPUUsageNT sampler(counters);
    counters.next = CpuCounterReading{2, 1'000'000, 5'000'000};
    sampler.Initialize();
    counters.next = CpuCounterReading{2, 11'000'000, 15'000'000}; // half idle
    EXPECT_EQ(sampler.Query(), 50);

    // An unreadable reading gives -1 and keeps the start, so the next query measures from the
    // 15,000,000 reading. That is 20,000,000 elapsed with no idle time, so 100.
    counters.next.reset();
    EXPECT_EQ(sampler.Query(), -1);
    counters.next = CpuCounterReading{2, 11'000'000, 35'000'000}; // 20 000 000 busy since
    EXPECT_EQ(sampler.Query(), 100);
    EXPECT_EQ(sampler.Query(), 100); // nothing elapsed
}

// Idle time going backwards gives -1, but that reading becomes the new start. From it, 7,500,000
// idle over 10,000,000 elapsed gives 25. From the first reading the idle delta would be negative.
TEST(CpuUsageNT, ACounterSteppingBackGivesNoFigureAndRestartsTheMeasurement) {
    FakeCpuCounters counters;
    clsCPUUsageNT sampler(counters);
    counters.next = CpuCounterReading{1, 50'000'000, 100'000'000};
    sampler.Initialize();
    counters.next = CpuCounterReading{1, 40'000'000, 110'000'000};
    EXPECT_EQ(sampler.Query(), -1);
    counters.next = CpuCounterReading{1, 47'500'000, 120'000'000};
    EXPECT_EQ(sampler.Query(), 25);
}

// The fourth field is the counting step of the idle time. 500,000 elapsed, which is five steps, is
// too few and keeps the old start. The next sample spans 90 steps and the one after spans ten, and
// both give figures.
TEST(CpuUsageNT, ASampleOverTooFewCountingStepsGivesNoFigureAndKeepsItsStart) {
    FakeCpuCounters counters;
    clsCPUUsageNT sampler(counters);
    counters.next = CpuCounterReading{1, 0, 0, 100'000}; // idle time counted in 10 ms steps
    sampler.Initialize();
    counters.next = CpuCounterReading{1, 0, 500'000, 100'000}; // 50 ms, not one step idle
    EXPECT_EQ(sampler.Query(), -1);
    counters.next = CpuCounterReading{1, 8'100'000, 9'000'000, 100'000};
    EXPECT_EQ(sampler.Query(), 10) << "measured from the start";
    counters.next = CpuCounterReading{1, 8'100'000, 10'000'000, 100'000}; // 100 ms busy
    EXPECT_EQ(sampler.Query(), 100);
}

// Initialize with no reading available leaves the start at zero, so the first query measures
// 3,000,000 idle over 10,000,000 elapsed, giving 70.
TEST(CpuUsageNT, AFailedInitializeLeavesTheCountersAtZero) {
    FakeCpuCounters counters;
    clsCPUUsageNT sampler(counters);
    sampler.Initialize();
    counters.next = CpuCounterReading{1, 3'000'000, 10'000'000};
    EXPECT_EQ(sampler.Query(), 70);
}

// The factory returns a clsCPUUsageNT and reads the counters exactly once, so its first Query
// already has a start.
TEST(CpuSamplerFactory, CreatesAPrimedCounterSampler) {
    FakeCpuCounters counters;
    const auto sampler = createCpuSampler(counters);
    EXPECT_NE(dynamic_cast<clsCPUUsageNT*>(sampler.get()), nullptr);
    EXPECT_EQ(counters.reads, 1);
}

} // namespace
} // namespace korvane
