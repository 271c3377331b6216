#pragma once
// A clock that follows a virtual scheduler's time from a chosen start.

#include "platform/Clock.h"
#include "platform/fake/VirtualScheduler.h"

namespace korvane {

class FakeClock : public Clock {
public:
    // `startUtc` is the UTC date-time at virtual time 0; local time is UTC plus
    // `utcOffsetMinutes`.
    FakeClock(const VirtualScheduler& scheduler, DateValue startUtc, int utcOffsetMinutes = 0)
        : scheduler_(scheduler), startUtc_(startUtc), offsetMinutes_(utcOffsetMinutes) {}

    SYSTEMTIME utcNow() const override { return toSystemTime(utcValue()); }
    DateValue localNow() const override { return utcValue() + offsetMinutes_ / 1440.0; }
    std::uint32_t tickCount() const override {
        return static_cast<std::uint32_t>(tickBase_ + scheduler_.now());
    }
    std::int64_t monotonicNanoseconds() const override { return scheduler_.now() * 1'000'000; }

    // Moves the wall clock (as a clock adjustment would), leaving monotonic time alone.
    void shiftWallClock(double days) { startUtc_ += days; }
    void setTickBase(std::uint32_t base) { tickBase_ = base; }

private:
    DateValue utcValue() const { return startUtc_ + scheduler_.now() / 86'400'000.0; }

    const VirtualScheduler& scheduler_;
    DateValue startUtc_;
    int offsetMinutes_;
    std::uint32_t tickBase_ = 0;
};

} // namespace korvane
