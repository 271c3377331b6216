#pragma once
// The zone in force on Linux: the TZ variable, else /etc/localtime. A zone file of
// the TZ database (TZif version 2 or later) ends with a POSIX rule string such as
// "CET-1CEST,M3.5.0,M10.5.0/3", which says everything the zone record needs.

#include "platform/TimeZoneSource.h"

#include <filesystem>
#include <string_view>

namespace korvane {

// Reads a POSIX TZ rule string. A transition time outside 0-24 h is kept as it is
// (wHour and wMinute read as signed 16-bit values may be negative or 24 and more).
// Transitions given as Julian days ("Jn", "n") have no floating equivalent: the zone
// then keeps its offsets but gets no transitions (wMonth 0). Empty on a malformed string.
std::optional<TIME_ZONE_INFORMATION> parsePosixTimeZone(std::string_view rule);

// The POSIX rule string at the end of a TZif file of version 2 or later; only a
// regular file of at most kMaxUserFileBytes is read. On failure `problem` says why.
std::optional<std::string> readTzifRule(const std::filesystem::path& file, std::string& problem);
std::optional<std::string> readTzifRule(const std::filesystem::path& file);

class LinuxTimeZoneSource : public TimeZoneSource {
public:
    // `tzValue` is the TZ variable (empty optional when unset).
    LinuxTimeZoneSource(std::optional<std::string> tzValue, std::filesystem::path zoneinfoRoot,
                        std::filesystem::path localtimeFile);
    // From the process environment: TZ, TZDIR (else /usr/share/zoneinfo), /etc/localtime.
    static LinuxTimeZoneSource fromEnvironment();

    std::optional<TIME_ZONE_INFORMATION> GetTimeZoneInformation() override;
    // The zone's name in the TZ database ("Europe/Berlin"), or for a rule string its
    // standard-time abbreviation.
    std::string zoneName() const;
    // Why the last read gave no zone information; empty after a good read.
    const std::string& problem() const { return problem_; }

private:
    std::optional<std::string> tzValue_;
    std::filesystem::path zoneinfoRoot_;
    std::filesystem::path localtimeFile_;
    std::string problem_;
};

} // namespace korvane
