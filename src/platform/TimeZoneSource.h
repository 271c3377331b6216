#pragma once
// The computer's time zone as one record: offsets in minutes west of GMT (so a zone
// five hours behind GMT has Bias 300) and the two yearly transitions in local time.
// A transition with wYear 0 floats: wDay is the occurrence (5 = last) of weekday
// wDayOfWeek in wMonth. wMonth 0 means the zone has no such transition. The time of
// a transition, read as signed 16-bit fields, may lie before midnight or at 24:00 and
// later (TZ rules such as "M9.1.6/24" or "M3.5.0/-1"); the rules carry it over.

#include "platform/Clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

struct TIME_ZONE_INFORMATION {
    std::int32_t Bias = 0;
    std::string StandardName;
    SYSTEMTIME StandardDate;
    std::int32_t StandardBias = 0;
    std::string DaylightName;
    SYSTEMTIME DaylightDate;
    std::int32_t DaylightBias = 0;
};

class TimeZoneSource {
public:
    virtual ~TimeZoneSource() = default;
    // Empty when the zone information cannot be read.
    virtual std::optional<TIME_ZONE_INFORMATION> GetTimeZoneInformation() = 0;
};

} // namespace korvane
