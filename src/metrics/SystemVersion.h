#pragma once
// What the program needs to know about the system it runs on, from its version record
// (empty when the record could not be read).

#include "platform/VersionRecord.h"

#include <cstdint>
#include <optional>

namespace korvane {

// True on the NT family, which computes CPU activity from idle-time counters.
bool isNtFamily(const std::optional<VersionRecord>& record);
// 1 NT 3.51, 2 NT 4.0, 3 Windows 95, 4 Windows 98, 0 anything else.
std::int16_t windowsVersionIndex(const std::optional<VersionRecord>& record);

} // namespace korvane
