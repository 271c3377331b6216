/*
 * Keeps points in a fixed ring where next_ is the slot to overwrite and size_ counts filled slots
 * up to capacity. newest walks back from next_.
 */
#include "metrics/ItemHistory.h"

#include <algorithm>

namespace korvane {

// Capacity is raised to at least 1, so the modulo never divides by zero.
ItemHistory::ItemHistory(std::size_t capacity) : ring_(std::max<std::size_t>(capacity, 1)) {}

void ItemHistory::add(HistoryPoint point) {
    ring_[next_] = point;
    next_ = (next_ + 1) % ring_.size();
    size_ = std::min(size_ + 1, ring_.size());
}

std::vector<HistoryPoint> ItemHistory::newest(std::size_t count) const {
    count = std::min(count, size_);
    std::vector<HistoryPoint> points;
    points.reserve(count);
    // Example: capacity 5, next_ 2 and count 3 give first (2+5-3)%5 = 4, reading slots 4, 0, 1,
    // oldest first.
    const std::size_t first = (next_ + ring_.size() - count) % ring_.size();
    for (std::size_t i = 0; i < count; ++i)
        points.push_back(ring_[(first + i) % ring_.size()]);
    return points;
}

} // namespace korvane
