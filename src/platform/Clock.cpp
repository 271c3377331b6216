/*
 * Converts between DateValue and split SYSTEMTIME fields, formats a SYSTEMTIME as RFC 3339 text,
 * and derives UTC microseconds from the clock's utcNow.
 */
#include "platform/Clock.h"

#include <cmath>
#include <cstdio>

namespace korvane {

SYSTEMTIME toSystemTime(DateValue value) {
    const DateParts parts = splitDate(value);
    SYSTEMTIME time;
    time.wYear = static_cast<std::uint16_t>(parts.year);
    time.wMonth = static_cast<std::uint16_t>(parts.month);
    time.wDayOfWeek = static_cast<std::uint16_t>(parts.dayOfWeek);
    time.wDay = static_cast<std::uint16_t>(parts.day);
    time.wHour = static_cast<std::uint16_t>(parts.hour);
    time.wMinute = static_cast<std::uint16_t>(parts.minute);
    time.wSecond = static_cast<std::uint16_t>(parts.second);
    time.wMilliseconds = static_cast<std::uint16_t>(parts.millisecond);
    return time;
}

// wDayOfWeek is not passed on, so the date and time fields alone determine the value.
DateValue fromSystemTime(const SYSTEMTIME& time) {
    return makeDate(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond,
                    time.wMilliseconds);
}

std::string rfc3339Text(const SYSTEMTIME& utc) {
    char text[40]; // room for any field's five digits
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02uZ", unsigned{utc.wYear},
                  unsigned{utc.wMonth}, unsigned{utc.wDay}, unsigned{utc.wHour},
                  unsigned{utc.wMinute}, unsigned{utc.wSecond});
    return text;
}

std::int64_t Clock::utcMicroseconds() const {
    // The difference is taken as days. Half a day, 0.5, gives 43,200,000 ms, which is rounded to a
    // whole millisecond and then multiplied by 1000, so the result never carries sub-millisecond
    // detail.
    const double days = fromSystemTime(utcNow()) - makeDate(1970, 1, 1);
    return std::llround(days * 86'400'000.0) * 1000;
}

} // namespace korvane
