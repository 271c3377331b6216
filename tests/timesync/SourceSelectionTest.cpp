/*
 * Checks selectSources, which drops unusable answers and looks for a group whose offset ± distance
 * intervals all share one point. Such a group decides the clock offset as the median of its
 * offsets, with the spread as their range. It also checks rootDistance, which gives each
 * interval's half-width.
 */
#include "timesync/SourceSelection.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Verdict = SourceSelection::Verdict;
using Positions = std::vector<std::size_t>;

// An answer with `offset` ± `distance` seconds from a synchronised stratum-2 server.
SelectionCandidate at(double offset, double distance = 0.005) {
    // Fields are offset, distance, stratum and leap indicator, in that order, as the unusable
    // cases below fill them.
    return {offset, distance, 2, 0};
}

TEST(SourceSelection, TheLargestGroupOfSharedIntervalsSetsTheClockByItsMedian) {
    struct Case {
        const char* what;
        std::vector<SelectionCandidate> candidates;
        std::size_t minimum;
        Verdict verdict;
        Positions agreeing;
        Positions disagreeing;
        double offset;
        double spread;
    };
    // Worked examples. The four agreeing offsets sort to 2.999, 3.001, 3.002, 3.004, so agreeing
    // lists positions in offset order, the median is (3.001 + 3.002) / 2 = 3.0015 and the spread
    // is 0.005. The wide intervals share [0.4, 0.5], yet the offset is the median 0.6, not a point
    // of that overlap. In the chain, pairs 0–1 and 1–2 each overlap but no point holds all three,
    // and these two groups of two give NoMajority, as do the two pairs under one wide interval.
    const Case cases[] = {
        {"four agreeing",
         {at(3.001), at(3.004), at(2.999), at(3.002)},
         2,
         Verdict::Agreed,
         {2, 0, 3, 1},
         {},
         3.0015,
         0.005},
        {"three and a falseticker an hour off",
         {at(3.001), at(3603.0), at(3.004), at(2.998)},
         2,
         Verdict::Agreed,
         {3, 0, 2},
         {1},
         3.001,
         0.006},
        {"two against two",
         {at(3.0), at(3600.0), at(3.001), at(3600.002)},
         2,
         Verdict::NoMajority,
         {},
         {},
         0,
         0},
        {"two of four agree, no majority",
         {at(3.0), at(3600.0), at(3.001), at(-60.0)},
         2,
         Verdict::NoMajority,
         {},
         {},
         0,
         0},
        {"one of four answering", {at(3.0)}, 2, Verdict::TooFewAnswers, {}, {}, 0, 0},
        {"wide intervals that overlap",
         {at(0.0, 0.5), at(0.6, 0.5), at(0.9, 0.5)},
         2,
         Verdict::Agreed,
         {0, 1, 2},
         {},
         0.6,
         0.9},
        {"a chain of wide intervals, each overlapping the next only",
         {at(0.0, 0.5), at(0.8, 0.5), at(1.6, 0.5)},
         2,
         Verdict::NoMajority,
         {},
         {},
         0,
         0},
        {"one interval holds all the others",
         {at(0.0, 10.0), at(-4.0), at(4.0)},
         2,
         Verdict::NoMajority,
         {},
         {},
         0,
         0},
        {"one interval holds a majority",
         {at(0.0, 10.0), at(4.0), at(4.003), at(-9.0, 0.1)},
         2,
         Verdict::Agreed,
         {0, 1, 2},
         {3},
         4.0,
         4.003},
        {"leap indicator 3 and stratum 16 take no part",
         {{3.0, 0.005, 2, 3}, at(3.001), {3600.0, 0.005, 16, 0}, at(3.002), {5.0, 0.005, 0, 0}},
         2,
         Verdict::Agreed,
         {1, 3},
         {},
         3.0015,
         0.001},
        {"two unusable answers and one usable",
         {{3.0, 0.005, 2, 3}, {3.0, 0.005, 16, 0}, at(1.0)},
         2,
         Verdict::TooFewAnswers,
         {},
         {},
         0,
         0},
        {"identical offsets",
         {at(1.5), at(1.5), at(1.5)},
         2,
         Verdict::Agreed,
         {0, 1, 2},
         {},
         1.5,
         0},
        {"two of two agreeing", {at(1.0), at(1.004)}, 2, Verdict::Agreed, {0, 1}, {}, 1.002, 0.004},
        {"two answers that differ", {at(1.0), at(2.0)}, 2, Verdict::NoMajority, {}, {}, 0, 0},
        {"three must agree, two answered",
         {at(1.0), at(1.0)},
         3,
         Verdict::TooFewAnswers,
         {},
         {},
         0,
         0},
        {"three must agree, two of three do",
         {at(1.0), at(1.0), at(9.0)},
         3,
         Verdict::NoMajority,
         {},
         {},
         0,
         0},
        {"intervals that only touch share their point",
         {at(0.0, 1.0), at(2.0, 1.0), at(9.0)},
         2,
         Verdict::Agreed,
         {0, 1},
         {2},
         1.0,
         2.0},
    };
    // Answers with leap 3, stratum 16 or stratum 0 are neither agreeing nor disagreeing, and they
    // do not count toward the minimum. Touching intervals [−1, 1] and [1, 3] share the point 1.0.
    for (const Case& c : cases) {
        const SourceSelection selection = selectSources(c.candidates, c.minimum);
        EXPECT_EQ(selection.verdict, c.verdict) << c.what;
        EXPECT_EQ(selection.agreeing, c.agreeing) << c.what;
        EXPECT_EQ(selection.disagreeing, c.disagreeing) << c.what;
        EXPECT_DOUBLE_EQ(selection.offsetSeconds, c.offset) << c.what;
        EXPECT_NEAR(selection.spreadSeconds, c.spread, 1e-12) << c.what;
    }
}

TEST(SourceSelection, TheIntervalGrowsWithTheRoundTripTheServersOwnDistanceAndTheClockReading) {
    ReplyMeasurement reply;
    reply.roundTripMs = 12;
    reply.rootDelaySeconds = 0.020;
    reply.rootDispersionSeconds = 0.003;
    // Half of 12 ms is 0.006 and half of the 0.020 root delay is 0.010. The root dispersion and a
    // fixed allowance for reading the clock are added in full.
    EXPECT_DOUBLE_EQ(rootDistance(reply), 0.006 + 0.010 + 0.003 + kClockReadingSeconds);
    reply.roundTripMs = -12; // stamps that disagree
    // A negative round trip counts by its size, so it cannot shrink the interval.
    EXPECT_DOUBLE_EQ(rootDistance(reply), 0.006 + 0.010 + 0.003 + kClockReadingSeconds);
}

} // namespace
} // namespace korvane
