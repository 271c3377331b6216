/*
 * Tests for the monitored item table and the text built from it. The fixed table, the battery
 * captions for each charge state and the drive captions for each letter are checked for width and
 * content. popupLine and alertLine are checked for how they join a caption to valueText's figure.
 * violatesLevel is checked for when a figure breaks its level. itemExists and itemShown are
 * checked for when an item exists and when it is shown. The integer passed to itemExists matches
 * the index that windowsVersionIndex returns in SystemVersionTest.
 */
#include "items/MonitoredItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

// Collects the caption sets of the eight fixed items, the three battery states and the drive
// letters D to Z, so one loop can check every one of them.
std::vector<ItemCaptions> everyCaptionSet() {
    std::vector<ItemCaptions> all;
    for (const auto& item : fixedItems())
        all.push_back(item.captions);
    for (const auto state : {ChargeState::OnMains, ChargeState::Charging, ChargeState::Unplugged})
        all.push_back(batteryCaptions(state));
    for (char letter = 'D'; letter <= 'Z'; ++letter)
        all.push_back(driveCaptions(letter));
    return all;
}

// Widths are exact, so a caption may not be shorter and rely on padding. The quoted text in the
// failure message makes trailing spaces and dots visible. For example, "E: drive usage ...." has
// 19 characters.
TEST(MonitoredItems, EveryPopupCaptionHasNineteenCharactersAndEveryAlertCaptionTwentyFour) {
    for (const auto& captions : everyCaptionSet()) {
        EXPECT_EQ(captions.popup.size(), 19u) << '"' << captions.popup << '"';
        EXPECT_EQ(captions.alert.size(), 24u) << '"' << captions.alert << '"';
    }
}

TEST(MonitoredItems, TableHoldsTheSettingsAndCaptionsInIndexOrder) {
    const auto items = fixedItems();
    // The order of the expected arrays must match the index constants, such as kCpuActivity and
    // kBatteryStatus, used by the other tests.
    ASSERT_EQ(items.size(), 8u);
    const char* showKeys[] = {"ShowCPU",     "ShowPhysMem",  "ShowVirtMem", "ShowSysRsrc",
                              "ShowGDIRsrc", "ShowUserRsrc", "ShowBattery", "ShowCDrive"};
    const char* monitorCaptions[] = {
        "CPU activity:",     "Physical memory usage:", "Virtual memory usage:",
        "System resources:", "GDI resources:",         "User resources:",
        "Battery status:",   "C: drive disk usage:"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].showKey.name, showKeys[i]);
        // The level key is derived from the show key by dropping its four-character "Show" prefix,
        // so "ShowCPU" gives "LevelCPU" and "ShowCDrive" gives "LevelCDrive".
        EXPECT_EQ(items[i].levelKey.name, "Level" + std::string(showKeys[i]).substr(4));
        EXPECT_EQ(items[i].captions.monitor, monitorCaptions[i]);
    }
    // The battery and drive helpers produce captions beyond the fixed table's: the charging
    // monitor caption, the unplugged popup caption, and every caption for a drive letter other
    // than C.
    EXPECT_EQ(batteryCaptions(ChargeState::Charging).monitor, "Battery status (charging):");
    EXPECT_EQ(batteryCaptions(ChargeState::Unplugged).popup, "Battery(unplugged) ");
    const auto e = driveCaptions('E');
    EXPECT_EQ(e.monitor, "E: drive disk usage:");
    EXPECT_EQ(e.popup, "E: drive usage ....");
    EXPECT_EQ(e.alert, "E: drive usage .........");
}

TEST(MonitoredItems, LinesPadTheValueWithDotsToOneColumn) {
    struct LineCase {
        Figure figure;
        const char* value;
        const char* popup;
        const char* alert;
    };
    const LineCase cases[] = {
        {7, "7%", "CPU activity ........ 7%", "CPU activity .............. 7%"},
        {73, "73%", "CPU activity ....... 73%", "CPU activity ............. 73%"},
        {100, "100%", "CPU activity ...... 100%", "CPU activity ............ 100%"},
        {12345, "12345%", "CPU activity ...... 12345%", "CPU activity ........... 12345%"},
        {std::nullopt, "n/a", "CPU activity ....... n/a", "CPU activity ............. n/a"},
    };
    // The CPU item's 19- and 24-character captions serve as the base of every line case.
    const auto& cpu = fixedItems()[kCpuActivity].captions;
    for (const auto& c : cases) {
        EXPECT_EQ(valueText(c.figure), c.value);
        EXPECT_EQ(popupLine(cpu.popup, c.value), c.popup);
        EXPECT_EQ(alertLine(cpu.alert, c.value), c.alert);
    }
    // A value exactly as wide as the field gets no dots: caption, one space, value.
    EXPECT_EQ(popupLine("x", "1234").size(), 1u + 1 + 4);
    EXPECT_EQ(alertLine("x", "12345").size(), 1u + 1 + 5);
}

// Ordinary items violate only when the figure is strictly above the level, and the battery only
// when it is strictly below. A level of 0 or -1 gives no violation in these rows, not even CPU at
// 100 or battery at 0. The battery never violates when its availability flag is false. Drive and
// further items follow the above-the-level rule.
TEST(MonitoredItems, ViolationIsStrictlyAboveTheLevelAndForTheBatteryStrictlyBelow) {
    struct ViolationCase {
        ItemId id;
        int figure, level;
        bool batteryAvailable, violates;
    };
    const ViolationCase cases[] = {
        {ItemId::fixed(kCpuActivity), 80, 80, false, false},
        {ItemId::fixed(kCpuActivity), 81, 80, false, true},
        {ItemId::fixed(kCpuActivity), 100, 0, false, false},
        {ItemId::fixed(kCDrive), 95, 90, false, true},
        {*ItemId::drive('G'), 91, 90, false, true},
        {ItemId::fixed(kBatteryStatus), 20, 20, true, false},
        {ItemId::fixed(kBatteryStatus), 19, 20, true, true},
        {ItemId::fixed(kBatteryStatus), 5, 20, false, false},
        {ItemId::fixed(kBatteryStatus), 0, 0, true, false},
        {ItemId::fixed(kVirtualMemory), 50, -1, false, false},
        {ItemId::further(kCpuTemperature), 81, 80, false, true},
    };
    // The message names the ordinal, figure and level, so a failing row can be found among the
    // cases.
    for (const auto& c : cases)
        EXPECT_EQ(violatesLevel(c.id, c.figure, c.level, c.batteryAvailable), c.violates)
            << "item " << c.id.ordinal << " at " << c.figure << " level " << c.level;
}

// Resource items exist only for version indices 3 and 4, not for 0 or 2, and the battery flag does
// not change that. The battery item exists only with its flag set, while CPU and drive items exist
// for index 0 with no battery. itemShown needs its show flag, and the battery item also needs its
// third argument true.
TEST(MonitoredItems, ResourceItemsExistOnWindows95And98AndTheBatteryWhenPresent) {
    for (const int index : {kSystemResources, kGdiResources, kUserResources}) {
        EXPECT_TRUE(itemExists(ItemId::fixed(index), 3, false));
        EXPECT_TRUE(itemExists(ItemId::fixed(index), 4, false));
        EXPECT_FALSE(itemExists(ItemId::fixed(index), 0, true));
        EXPECT_FALSE(itemExists(ItemId::fixed(index), 2, true));
    }
    EXPECT_FALSE(itemExists(ItemId::fixed(kBatteryStatus), 4, false));
    EXPECT_TRUE(itemExists(ItemId::fixed(kBatteryStatus), 0, true));
    EXPECT_TRUE(itemExists(ItemId::fixed(kCpuActivity), 0, false));
    EXPECT_TRUE(itemExists(*ItemId::drive('D'), 0, false));

    EXPECT_TRUE(itemShown(ItemId::fixed(kCpuActivity), true, false));
    EXPECT_FALSE(itemShown(ItemId::fixed(kCpuActivity), false, true));
    EXPECT_FALSE(itemShown(ItemId::fixed(kBatteryStatus), true, false));
    EXPECT_TRUE(itemShown(ItemId::fixed(kBatteryStatus), true, true));
}

} // namespace
} // namespace korvane
