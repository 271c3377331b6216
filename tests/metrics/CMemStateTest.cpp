/*
 * CMemState answers memory figures as doubles from a FakeMemoryStatus's 64-bit reading. It reads
 * the source again on every call, and when a reading fails it keeps the figures of the last good
 * one.
 */
#include "metrics/CMemState.h"
#include "platform/fake/FakeSystemReadings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr std::uint64_t kGiB = 1ull << 30;

TEST(CMemState, AnswersFromTheSixtyFourBitReadingRefreshedOnEveryRead) {
    FakeMemoryStatus source;
    // The sizes exceed 4 GiB, so any truncation to 32 bits would show in the totals.
    source.wide = MemoryStatus{40, 24 * kGiB, 18 * kGiB, 2 * kGiB, kGiB, 12 * kGiB, 11 * kGiB};
    CMemState state(source);
    EXPECT_EQ(state.TotalPhysical(), 24.0 * kGiB);
    EXPECT_EQ(state.AvailPhysical(), 18.0 * kGiB);
    EXPECT_EQ(state.TotalPageFile(), 2.0 * kGiB);
    EXPECT_EQ(state.AvailPageFile(), 1.0 * kGiB);
    EXPECT_EQ(state.TotalVirtual(), 12.0 * kGiB);
    EXPECT_EQ(state.AvailVirtual(), 11.0 * kGiB);
    EXPECT_EQ(state.MemoryLoad(), 40);
    // Changing the source between calls changes the next answer, which shows that no figure is
    // cached across calls.
    source.wide->availPhysical = 17 * kGiB;
    EXPECT_EQ(state.AvailPhysical(), 17.0 * kGiB);
}

// Totals above 4 GiB survive a failed reading: the next answer reads again.
TEST(CMemState, AFailedReadingKeepsTheLastFiguresAndTheNextReadsAgain) {
    FakeMemoryStatus source;
    source.wide = MemoryStatus{40, 24 * kGiB, 18 * kGiB, 0, 0, 12 * kGiB, 0};
    CMemState state(source);
    EXPECT_EQ(state.TotalPhysical(), 24.0 * kGiB);
    // Clearing the reading makes the source fail; both the total and the load stay at the last
    // good values.
    source.wide.reset();
    EXPECT_EQ(state.TotalPhysical(), 24.0 * kGiB);
    EXPECT_EQ(state.MemoryLoad(), 40);
    source.wide = MemoryStatus{50, 32 * kGiB, 16 * kGiB, 0, 0, 40 * kGiB, 0};
    EXPECT_EQ(state.TotalPhysical(), 32.0 * kGiB);
    EXPECT_EQ(state.TotalVirtual(), 40.0 * kGiB);
    EXPECT_EQ(state.MemoryLoad(), 50);
}

} // namespace
} // namespace korvane
