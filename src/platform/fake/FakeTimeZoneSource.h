#pragma once
// Zone information set by a test; empty means it cannot be read.

#include "platform/TimeZoneSource.h"

namespace korvane {

class FakeTimeZoneSource : public TimeZoneSource {
public:
    std::optional<TIME_ZONE_INFORMATION> info;
    int reads = 0;

    std::optional<TIME_ZONE_INFORMATION> GetTimeZoneInformation() override {
        ++reads;
        return info;
    }
};

} // namespace korvane
