/*
 * Maps a version record that may be missing to the facts the program checks; a missing record
 * counts as neither the NT family nor any known version.
 */
#include "metrics/SystemVersion.h"

namespace korvane {

bool isNtFamily(const std::optional<VersionRecord>& record) {
    return record && record->platformId == kPlatformNtFamily;
}

std::int16_t windowsVersionIndex(const std::optional<VersionRecord>& record) {
    if (!record)
        return 0;
    const auto version = [&](std::uint32_t major, std::uint32_t minor) {
        return record->majorVersion == major && record->minorVersion == minor;
    };
    // Example: a Win9x record of 4.10 gives 4, one of 4.90 gives 0.
    if (record->platformId == kPlatformWin9x)
        return version(4, 0) ? 3 : version(4, 10) ? 4 : 0;
    if (record->platformId == kPlatformNtFamily)
        return version(3, 51) ? 1 : version(4, 0) ? 2 : 0;
    return 0;
}

} // namespace korvane
