#pragma once
// What a time zone reads from the computer each time one is created.

#include "platform/Clock.h"
#include "platform/PlatformValues.h"
#include "platform/TimeZoneSource.h"

namespace korvane {

struct ZoneEnvironment {
    const Clock& clock;
    PlatformValues& platformValues;
    TimeZoneSource& zoneSource;
    bool ntFamily = true;
};

} // namespace korvane
