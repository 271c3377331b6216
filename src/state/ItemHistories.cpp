/*
 * Keeps a history per item id, created with room for kPoints on its first add, and stamps each
 * point with nowMs().
 */
#include "state/ItemHistories.h"

#include <algorithm>

namespace korvane {

void ItemHistories::add(ItemId id, std::int16_t percent, float value) {
    histories_.try_emplace(id, kPoints).first->second.add({percent, value, nowMs()});
}

std::vector<HistoryPoint> ItemHistories::newest(ItemId id, std::size_t count) const {
    const auto found = histories_.find(id);
    // An id that was never added gives an empty vector.
    return found == histories_.end() ? std::vector<HistoryPoint>{} : found->second.newest(count);
}

std::vector<HistoryPoint> ItemHistories::within(ItemId id, std::int64_t spanMs) const {
    std::vector<HistoryPoint> points = newest(id, kPoints);
    const std::int64_t from = nowMs() - spanMs;
    // Drops the points before the first one at or after now - spanMs; with now at 100000 and
    // spanMs at 60000, a point at 30000 goes and one at 50000 stays.
    points.erase(points.begin(),
                 std::find_if(points.begin(), points.end(),
                              [from](const HistoryPoint& p) { return p.atMs >= from; }));
    return points;
}

} // namespace korvane
