/*
 * Clock over Linux clock_gettime: realtime for UTC and local dates, monotonic for ticks and
 * elapsed nanoseconds.
 */
#pragma once

#include "platform/Clock.h"

namespace korvane {

class LinuxClock : public Clock {
public:
    SYSTEMTIME utcNow() const override;
    DateValue localNow() const override;
    std::uint32_t tickCount() const override;
    std::int64_t monotonicNanoseconds() const override;
    std::int64_t utcMicroseconds() const override;
};

} // namespace korvane
