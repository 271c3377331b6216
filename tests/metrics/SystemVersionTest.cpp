#include "metrics/SystemVersion.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct VersionCase {
    std::uint32_t platform, major, minor, build;
    bool ntFamily;
    bool buildFlag;
    std::int16_t index;
    bool late;
};

TEST(SystemVersion, ReadsFamilyBuildFlagIndexAndLateSystemFromTheRecord) {
    const VersionCase cases[] = {
        {kPlatformWin9x, 4, 0, 950, false, false, 3, false},              // Windows 95
        {kPlatformWin9x, 4, 10, 2222, false, true, 4, false},             // Windows 98 SE
        {kPlatformWin9x, 4, 90, 3000, false, true, 0, false},             // Windows ME
        {kPlatformNtFamily, 3, 51, 1057, true, false, 1, false},          // NT 3.51
        {kPlatformNtFamily, 4, 0, 1381, true, false, 2, false},           // NT 4.0
        {kPlatformNtFamily, 5, 1, 2600, true, true, 0, false},            // XP
        {kPlatformNtFamily, 6, 1, 7601, true, true, 0, true},             // Windows 7
        {kPlatformNtFamily, 6, 18, 44, true, false, 0, true},             // Linux 6.18.44
        {kPlatformNtFamily, 5, 10, 0x10000 + 100, true, false, 0, false}, // low 16 bits only
    };
    for (const auto& c : cases) {
        const std::optional<VersionRecord> record =
            VersionRecord{c.platform, c.major, c.minor, c.build, {}, {}};
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        EXPECT_EQ(isNtFamily(record), c.ntFamily);
        EXPECT_EQ(buildFlag(record), c.buildFlag);
        EXPECT_EQ(windowsVersionIndex(record), c.index);
        EXPECT_EQ(isLateSystem(record, false), c.late);
    }
}

TEST(SystemVersion, AnUnreadableRecordIsNoKnownSystem) {
    EXPECT_FALSE(isNtFamily(std::nullopt));
    EXPECT_FALSE(buildFlag(std::nullopt));
    EXPECT_EQ(windowsVersionIndex(std::nullopt), 0);
    EXPECT_FALSE(isLateSystem(std::nullopt, false));
    EXPECT_TRUE(isLateSystem(std::nullopt, true));
}

} // namespace
} // namespace korvane
