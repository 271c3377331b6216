#pragma once
// The figures of one item over the last minutes, one per refresh, in a ring of fixed
// size: however long the program runs, the memory stays the same.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

struct HistoryPoint {
    std::int16_t percent = 0; // the bar
    float value = 0;          // in the item's unit: per cent, bytes per second, °C
    std::int64_t atMs = 0;    // when it was read, on a clock that never jumps

    bool operator==(const HistoryPoint&) const = default;
};

class ItemHistory {
public:
    // Points that `span` milliseconds hold at one point every `interval` milliseconds.
    static constexpr std::size_t pointsIn(int spanMs, int intervalMs) {
        return static_cast<std::size_t>((spanMs + intervalMs - 1) / intervalMs);
    }

    explicit ItemHistory(std::size_t capacity);

    void add(HistoryPoint point);
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return ring_.size(); }
    // The newest `count` points (all there are when fewer), the oldest first.
    std::vector<HistoryPoint> newest(std::size_t count) const;

private:
    std::vector<HistoryPoint> ring_;
    std::size_t next_ = 0;
    std::size_t size_ = 0;
};

} // namespace korvane
