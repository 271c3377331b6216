#include "metrics/CMemState.h"
#include "platform/fake/FakeSystemReadings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr std::uint64_t kGiB = 1ull << 30;

TEST(CMemState, AnswersFromTheSixtyFourBitReadingRefreshedOnEveryRead) {
    FakeMemoryStatus source;
    source.wide = MemoryStatus{40, 24 * kGiB, 18 * kGiB, 2 * kGiB, kGiB, 12 * kGiB, 11 * kGiB};
    source.narrow = MemoryStatus32{99, 1, 1, 1, 1, 1, 1};
    CMemState state(source);
    EXPECT_EQ(state.TotalPhysical(), 24.0 * kGiB);
    EXPECT_EQ(state.AvailPhysical(), 18.0 * kGiB);
    EXPECT_EQ(state.TotalPageFile(), 2.0 * kGiB);
    EXPECT_EQ(state.AvailPageFile(), 1.0 * kGiB);
    EXPECT_EQ(state.TotalVirtual(), 12.0 * kGiB);
    EXPECT_EQ(state.AvailVirtual(), 11.0 * kGiB);
    EXPECT_EQ(state.MemoryLoad(), 40);
    source.wide->availPhysical = 17 * kGiB;
    EXPECT_EQ(state.AvailPhysical(), 17.0 * kGiB);
    EXPECT_FALSE(state.in32BitMode());
}

TEST(CMemState, FallsBackToTheThirtyTwoBitReadingForGoodOnceTheWideOneFails) {
    FakeMemoryStatus source;
    source.narrow = MemoryStatus32{30, 0xFFFFFFFFu, 2'000'000'000u, 3, 4, 5, 6};
    CMemState state(source);
    EXPECT_EQ(state.TotalPhysical(), 4'294'967'295.0); // unsigned, never negative
    EXPECT_TRUE(state.in32BitMode());
    source.wide = MemoryStatus{40, 24 * kGiB, 18 * kGiB, 0, 0, 0, 0};
    EXPECT_EQ(state.AvailPhysical(), 2'000'000'000.0);
    EXPECT_EQ(state.AvailVirtual(), 6.0);
    EXPECT_EQ(state.MemoryLoad(), 30);
}

} // namespace
} // namespace korvane
