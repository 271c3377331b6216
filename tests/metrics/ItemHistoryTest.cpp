/*
 * ItemHistory keeps at most its capacity of points and drops the oldest first. newest(n) returns
 * up to n of the latest points in oldest-first order. pointsIn gives how many points a span needs
 * at a given interval.
 */
#include "metrics/ItemHistory.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

std::vector<std::int16_t> percents(const std::vector<HistoryPoint>& points) {
    std::vector<std::int16_t> out;
    for (const HistoryPoint& point : points)
        out.push_back(point.percent);
    return out;
}

TEST(ItemHistory, KeepsTheNewestPointsOldestFirstWithinItsCapacity) {
    ItemHistory history(4);
    // An empty history gives an empty result instead of failing.
    EXPECT_TRUE(history.newest(3).empty());
    for (std::int16_t i = 1; i <= 3; ++i)
        history.add({i, static_cast<float>(i)});
    EXPECT_EQ(percents(history.newest(10)), (std::vector<std::int16_t>{1, 2, 3}));
    for (std::int16_t i = 4; i <= 10; ++i)
        history.add({i, static_cast<float>(i)});
    // After ten additions into capacity 4, only points 7 to 10 remain, and the size stays at the
    // capacity.
    EXPECT_EQ(history.size(), 4u);
    EXPECT_EQ(history.capacity(), 4u);
    EXPECT_EQ(percents(history.newest(10)), (std::vector<std::int16_t>{7, 8, 9, 10}));
    EXPECT_EQ(percents(history.newest(2)), (std::vector<std::int16_t>{9, 10}));
    EXPECT_EQ(history.newest(1).front().value, 10.0f);
}

TEST(ItemHistory, PointsInASpanRoundUp) {
    // The division rounds up: 600000 / 900 = 666.7 gives 667, 120000 / 900 = 133.3 gives 134, and
    // an exact 1800 / 900 stays 2.
    EXPECT_EQ(ItemHistory::pointsIn(600000, 900), 667u);
    EXPECT_EQ(ItemHistory::pointsIn(120000, 900), 134u);
    EXPECT_EQ(ItemHistory::pointsIn(1800, 900), 2u);
}

} // namespace
} // namespace korvane
