/*
 * Tests that isNtFamily and windowsVersionIndex read a version record's platform, major and minor
 * numbers, and that a missing record means no known system.
 */
#include "metrics/SystemVersion.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct VersionCase {
    std::uint32_t platform, major, minor, build;
    bool ntFamily;
    std::int16_t index;
};

// In the Windows 9x family, 4.0 gives index 3 and 4.10 gives 4. In the NT family, 3.51 gives 1 and
// 4.0 gives 2. Every other version here gives 0, including any NT-family record with a major
// version of 5 or more. These are the indices for which MonitoredItemsTest expects the resource
// items to exist.
TEST(SystemVersion, ReadsFamilyAndIndexFromTheRecord) {
    const VersionCase cases[] = {
        {kPlatformWin9x, 4, 0, 950, false, 3},     // Windows 95
        {kPlatformWin9x, 4, 10, 2222, false, 4},   // Windows 98 SE
        {kPlatformWin9x, 4, 90, 3000, false, 0},   // Windows ME
        {kPlatformNtFamily, 3, 51, 1057, true, 1}, // NT 3.51
        {kPlatformNtFamily, 4, 0, 1381, true, 2},  // NT 4.0
        {kPlatformNtFamily, 5, 1, 2600, true, 0},  // XP
        {kPlatformNtFamily, 6, 1, 7601, true, 0},  // Windows 7
        {kPlatformNtFamily, 6, 18, 44, true, 0},   // Linux 6.18.44
    };
    for (const auto& c : cases) {
        const std::optional<VersionRecord> record =
            VersionRecord{c.platform, c.major, c.minor, c.build, {}, {}};
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        EXPECT_EQ(isNtFamily(record), c.ntFamily);
        EXPECT_EQ(windowsVersionIndex(record), c.index);
    }
}

// An unreadable record counts as neither the NT family nor an indexed version.
TEST(SystemVersion, AnUnreadableRecordIsNoKnownSystem) {
    EXPECT_FALSE(isNtFamily(std::nullopt));
    EXPECT_EQ(windowsVersionIndex(std::nullopt), 0);
}

} // namespace
} // namespace korvane
