#include "settings/Settings.h"
#include "core/SettingKeys.h"
#include "platform/fake/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

class SettingsTest : public testing::Test {
protected:
    MemorySettingsStore store;
    Settings settings{store};
};

TEST_F(SettingsTest, FreshUserReadsTheTableDefaults) {
    EXPECT_NE(settings.text(keys::Defined), kStoredYes);
    EXPECT_TRUE(settings.flagTest(keys::ShowSplash));
    for (const SettingKey* key :
         {&keys::VersionCheck, &keys::ShowTransparent, &keys::ShowMonitorBalloon,
          &keys::ShowQuickDisplay, &keys::ShowExitPrompt, &keys::ShowStatsAtStartup}) {
        bool value = false;
        EXPECT_TRUE(settings.assignBoolean(*key, value));
        EXPECT_TRUE(value) << key->name;
    }
    for (const SettingKey* key :
         {&keys::TimeSyncOnStart, &keys::UseHotkey, &keys::MonitorLevels, &keys::ShowCPU,
          &keys::ShowCDrive, &keys::ShowStatsAtStartupDecision}) {
        bool value = true;
        EXPECT_TRUE(settings.assignBoolean(*key, value));
        EXPECT_FALSE(value) << key->name;
    }
    std::int16_t days = 0, level = 0, transparency = 0, cpu = -1;
    settings.assignInt16(keys::AutoSyncDays, days);
    settings.assignInt16(keys::TransparentLevel, transparency);
    settings.assignInt16(keys::LevelBattery, level);
    settings.assignInt16(keys::LevelCPU, cpu);
    EXPECT_EQ(days, 7);
    EXPECT_EQ(transparency, 75);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(cpu, 0);
    EXPECT_EQ(settings.text(keys::TimeServer), kDefaultTimeServer);
    EXPECT_EQ(settings.text(driveLevelKey('e')), "0");
    EXPECT_EQ(settings.text(keys::SyncLeft, "1234"), "1234");
}

TEST_F(SettingsTest, DefinedCountsOnlyWhenExactlyYes) {
    settings.writeText(keys::Defined, "yes");
    EXPECT_NE(settings.text(keys::Defined), kStoredYes);
    settings.writeText(keys::Defined, "Yes");
    EXPECT_EQ(settings.text(keys::Defined), kStoredYes);
}

TEST_F(SettingsTest, FailedIntegerConversionKeepsTheAssignedValue) {
    struct Case {
        const char* stored;
        std::int16_t expected;
    };
    for (const Case& c : {Case{"12.5", 12}, Case{"13.5", 14}, Case{"lots", 0}}) {
        settings.writeText(keys::LevelCPU, c.stored);
        std::int16_t level = 0;
        settings.assignInt16(keys::LevelCPU, level);
        EXPECT_EQ(level, c.expected) << c.stored;
    }
}

TEST_F(SettingsTest, FlagTestPassesOnNonNumbersAndNeedsExactlyOne) {
    struct Case {
        const char* stored;
        bool splash;    // the flag test at start-up
        bool menuCheck; // the same key read as a boolean
    };
    for (const Case& c : {Case{"True", true, true}, Case{"0", false, false}, Case{"2", false, true},
                          Case{"1", true, true}}) {
        settings.writeText(keys::ShowSplash, c.stored);
        EXPECT_EQ(settings.flagTest(keys::ShowSplash), c.splash) << c.stored;
        bool checked = false;
        settings.assignBoolean(keys::ShowSplash, checked);
        EXPECT_EQ(checked, c.menuCheck) << c.stored;
    }
}

TEST_F(SettingsTest, BooleanTestPassesWhenTheTextIsNoBoolean) {
    settings.writeText(keys::VersionCheck, "maybe");
    EXPECT_TRUE(settings.booleanTest(keys::VersionCheck));
    settings.writeBoolean(keys::VersionCheck, false);
    EXPECT_EQ(settings.text(keys::VersionCheck), "False");
    EXPECT_FALSE(settings.booleanTest(keys::VersionCheck));
}

TEST_F(SettingsTest, DriveKeysAreFoundWhateverTheLetterCase) {
    settings.writeFlag(driveShowKey('e'), true);
    EXPECT_EQ(driveShowKey('e').name, "ShowEDrive");
    EXPECT_EQ(&driveShowKey('E'), &driveShowKey('e'));
    EXPECT_EQ(store.getSetting(kApplicationName, kSettingsSection, "ShowEdrive", "0"), "1");
    EXPECT_EQ(driveLevelKey('z').name, "LevelZDrive");
    EXPECT_THROW(driveShowKey('C'), std::out_of_range);
}

TEST_F(SettingsTest, WrittenFormsReadBack) {
    settings.writeSingle(keys::MainTop, 9165.5f);
    float top = 0;
    EXPECT_TRUE(settings.assignSingle(keys::MainTop, top, "0"));
    EXPECT_EQ(top, 9165.5f);
    const DateValue when = makeDate(2026, 12, 13, 8, 50, 54);
    settings.writeDate(keys::PreviousAutoSync, when);
    DateValue read = 0;
    EXPECT_TRUE(settings.assignDate(keys::PreviousAutoSync, read));
    EXPECT_EQ(read, when);
    settings.writeText(keys::PreviousAutoSync, "garbage");
    EXPECT_FALSE(settings.assignDate(keys::PreviousAutoSync, read));
    EXPECT_EQ(read, when);
}

TEST(SettingKeys, TableHoldsEveryFixedKeyOnce) {
    const auto keys = settingKeys();
    EXPECT_EQ(keys.size(), 58u);
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_NE(keys[i].name, keys[j].name);
    ASSERT_NE(findSettingKey("previousautosync"), nullptr);
    EXPECT_TRUE(findSettingKey("PreviousAutoSync")->computed);
    EXPECT_EQ(findSettingKey("ShowEDrive"), nullptr);
}

} // namespace
} // namespace korvane
