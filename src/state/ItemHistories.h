#pragma once
// Each monitored item's figures for as long as the program runs, each stamped with the
// time it was read: the monitor window adds one a refresh while it is open, and the tray
// program one every 10 s while it is closed (`ClosedWindowHistory`), so a chart is whole
// when the window opens again. Ten minutes at the window's pace are kept an item.

#include "items/ItemId.h"
#include "metrics/ItemHistory.h"
#include "platform/Clock.h"

#include <map>
#include <vector>

namespace korvane {

class ItemHistories {
public:
    static constexpr std::size_t kPoints = ItemHistory::pointsIn(600000, 900);

    explicit ItemHistories(const Clock& clock) : clock_(clock) {}

    void add(ItemId id, std::int16_t percent, float value);
    // The newest `count` points, the oldest first.
    std::vector<HistoryPoint> newest(ItemId id, std::size_t count) const;
    // The points of the last `spanMs`, the oldest first.
    std::vector<HistoryPoint> within(ItemId id, std::int64_t spanMs) const;
    std::int64_t nowMs() const { return clock_.monotonicNanoseconds() / 1'000'000; }

private:
    const Clock& clock_;
    std::map<ItemId, ItemHistory> histories_;
};

} // namespace korvane
