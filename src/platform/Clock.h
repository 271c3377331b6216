#pragma once
// Wall-clock and monotonic time.

#include "core/DateValue.h"

#include <cstdint>
#include <string>

namespace korvane {

// Calendar time split into fields, as the clock calls exchange it.
struct SYSTEMTIME {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
};

SYSTEMTIME toSystemTime(DateValue value);
DateValue fromSystemTime(const SYSTEMTIME& time);
// RFC 3339 in UTC to the second: "2026-12-14T16:40:05Z".
std::string rfc3339Text(const SYSTEMTIME& utc);

class Clock {
public:
    virtual ~Clock() = default;
    virtual SYSTEMTIME utcNow() const = 0;
    virtual DateValue localNow() const = 0;
    // Milliseconds since an arbitrary start, wrapping at 2^32 like the classic tick count.
    virtual std::uint32_t tickCount() const = 0;
    // Nanoseconds on a clock that never jumps, for measuring intervals.
    virtual std::int64_t monotonicNanoseconds() const = 0;
    // UTC as microseconds since 1970-01-01 00:00:00, for measuring clock offsets.
    virtual std::int64_t utcMicroseconds() const;
};

} // namespace korvane
