/*
 * Reads CLOCK_REALTIME for wall time, broken into UTC or local calendar fields, and
 * CLOCK_MONOTONIC for intervals. The monotonic readings do not jump when the wall clock is set.
 */
#include "platform/linux/LinuxClock.h"

#include <ctime>

namespace korvane {

namespace {
std::int64_t nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    // For example, 2 s and 500 ns gives 2000000500.
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// tm counts years from 1900 and months from 0. Nanoseconds are truncated to whole milliseconds.
DateValue fromTm(const std::tm& fields, long nanos) {
    return makeDate(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                    fields.tm_min, fields.tm_sec, static_cast<int>(nanos / 1'000'000));
}
} // namespace

SYSTEMTIME LinuxClock::utcNow() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm fields{};
    gmtime_r(&now.tv_sec, &fields);
    return toSystemTime(fromTm(fields, now.tv_nsec));
}

DateValue LinuxClock::localNow() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm fields{};
    localtime_r(&now.tv_sec, &fields);
    return fromTm(fields, now.tv_nsec);
}

std::uint32_t LinuxClock::tickCount() const {
    // Milliseconds truncated to 32 bits, so the count wraps about every 49.7 days.
    return static_cast<std::uint32_t>(nanoseconds(CLOCK_MONOTONIC) / 1'000'000);
}

std::int64_t LinuxClock::monotonicNanoseconds() const {
    return nanoseconds(CLOCK_MONOTONIC);
}

std::int64_t LinuxClock::utcMicroseconds() const {
    return nanoseconds(CLOCK_REALTIME) / 1000;
}

} // namespace korvane
