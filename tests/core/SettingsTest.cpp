/*
 * Checks Settings reading through an in-memory store. Every fixed key has a default in a table.
 * Typed reads fall back to that default or to the caller's value when the stored text does not
 * convert. Writes store each type in a form that reads back equal. Key lookup ignores letter case,
 * and per-drive keys are built from a drive letter outside the fixed table.
 */
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "platform/fake/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Each test starts from an empty store, so every read first sees the table defaults.
class SettingsTest : public testing::Test {
protected:
    MemorySettingsStore store;
    Settings settings{store};
};

TEST_F(SettingsTest, FreshUserReadsTheTableDefaults) {
    EXPECT_NE(settings.text("Defined"), "Yes");
    EXPECT_TRUE(settings.flagTest("ShowSplash", settings.text("ShowSplash")));
    for (const char* key : {"VersionCheck", "ShowTransparent", "UseHotkey", "ShowMonitorBalloon",
                            "ShowQuickDisplay", "ShowExitPrompt"}) {
        bool value = false;
        EXPECT_TRUE(settings.assignBoolean(key, settings.text(key), value));
        EXPECT_TRUE(value) << key;
    }
    for (const char* key : {"TimeSyncOnStart", "MonitorLevels", "ShowCPU", "ShowCDrive"}) {
        bool value = true;
        EXPECT_TRUE(settings.assignBoolean(key, settings.text(key), value));
        EXPECT_FALSE(value) << key;
    }
    // cpu starts at -1 so the check proves the default "0" really overwrote it.
    std::int16_t days = 0, level = 0, transparency = 0, cpu = -1;
    settings.assignInt16("AutoSyncDays", settings.text("AutoSyncDays"), days);
    settings.assignInt16("TransparentLevel", settings.text("TransparentLevel"), transparency);
    settings.assignInt16("LevelBattery", settings.text("LevelBattery"), level);
    settings.assignInt16("LevelCPU", settings.text("LevelCPU"), cpu);
    EXPECT_EQ(days, 7);
    EXPECT_EQ(transparency, 75);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(cpu, 0);
    EXPECT_EQ(settings.text("TimeServer"), kDefaultTimeServer);
    // Drive keys are absent from the table, as the last test shows, yet a drive level still reads
    // "0".
    EXPECT_EQ(settings.text(driveLevelKey('e')), "0");
}

TEST_F(SettingsTest, DefinedCountsOnlyWhenExactlyYes) {
    settings.writeText("Defined", "yes");
    // Text is stored as written, and only the exact spelling "Yes" counts as defined.
    EXPECT_NE(settings.text("Defined"), "Yes");
    settings.writeText("Defined", "Yes");
    EXPECT_EQ(settings.text("Defined"), "Yes");
}

TEST_F(SettingsTest, FailedIntegerConversionKeepsTheAssignedValue) {
    struct Case {
        const char* stored;
        std::int16_t expected;
    };
    // "12.5" and "13.5" round ties to even, giving 12 and 14. "lots" does not convert and leaves
    // level at the 0 it held.
    for (const Case& c : {Case{"12.5", 12}, Case{"13.5", 14}, Case{"lots", 0}}) {
        settings.writeText("LevelCPU", c.stored);
        std::int16_t level = 0;
        settings.assignInt16("LevelCPU", "0", level);
        EXPECT_EQ(level, c.expected) << c.stored;
    }
}

TEST_F(SettingsTest, FlagTestPassesOnNonNumbersAndNeedsExactlyOne) {
    struct Case {
        const char* stored;
        bool splash;    // the flag test at start-up
        bool menuCheck; // the same key read as a boolean
    };
    // flagTest passes on a non-number such as "True" and on exactly "1". The boolean read treats
    // any non-zero number as true, so "2" fails the flag test yet still ticks the menu item.
    for (const Case& c : {Case{"True", true, true}, Case{"0", false, false}, Case{"2", false, true},
                          Case{"1", true, true}}) {
        settings.writeText("ShowSplash", c.stored);
        EXPECT_EQ(settings.flagTest("ShowSplash", "1"), c.splash) << c.stored;
        bool checked = false;
        settings.assignBoolean("ShowSplash", "1", checked);
        EXPECT_EQ(checked, c.menuCheck) << c.stored;
    }
}

TEST_F(SettingsTest, BooleanTestPassesWhenTheTextIsNoBoolean) {
    // Text that is no boolean makes the test pass. Once writeBoolean has stored "False", it fails.
    settings.writeText("VersionCheck", "maybe");
    EXPECT_TRUE(settings.booleanTest("VersionCheck", "True"));
    settings.writeBoolean("VersionCheck", false);
    EXPECT_EQ(settings.text("VersionCheck"), "False");
    EXPECT_FALSE(settings.booleanTest("VersionCheck", "True"));
}

TEST_F(SettingsTest, DriveKeysAreFoundWhateverTheLetterCase) {
    // writeFlag stores "1". Reading with a different letter case finds the same entry.
    settings.writeFlag(driveShowKey('e'), true);
    EXPECT_EQ(driveShowKey('e'), "ShowEDrive");
    EXPECT_EQ(settings.text("ShowEdrive", "0"), "1");
}

TEST_F(SettingsTest, WrittenFormsReadBack) {
    settings.writeSingle("MainTop", 9165.5f);
    float top = 0;
    EXPECT_TRUE(settings.assignSingle("MainTop", "0", top));
    EXPECT_EQ(top, 9165.5f);
    const DateValue when = makeDate(2026, 12, 13, 8, 50, 54);
    settings.writeDate("PreviousAutoSync", when);
    DateValue read = 0;
    EXPECT_TRUE(settings.assignDate("PreviousAutoSync", "", read));
    EXPECT_EQ(read, when);
    // Unreadable date text makes assignDate return false and leaves the earlier value in place.
    settings.writeText("PreviousAutoSync", "garbage");
    EXPECT_FALSE(settings.assignDate("PreviousAutoSync", "", read));
    EXPECT_EQ(read, when);
}

TEST(SettingKeys, TableHoldsEveryFixedKeyOnce) {
    const auto keys = settingKeys();
    // Exactly 38 fixed keys, each name appearing once. The table lookup ignores case, and
    // per-drive key names are not in it.
    EXPECT_EQ(keys.size(), 38u);
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_NE(keys[i].name, keys[j].name);
    ASSERT_NE(findSettingKey("previousautosync"), nullptr);
    EXPECT_TRUE(findSettingKey("PreviousAutoSync")->computed);
    EXPECT_EQ(findSettingKey("ShowEDrive"), nullptr);
}

} // namespace
} // namespace korvane
