/*
 * Checks ItemChoices: it loads show flags and levels from Settings for fixed items, the drives
 * given and the further items. Stored flags for drives not in the list are ignored. anyShown and
 * anyLevel cover every kind, and save writes one item's flag as "1" or "0" together with its
 * level.
 */
#include "items/ItemChoices.h"
#include "items/MonitoredItems.h"
#include "platform/fake/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ItemChoices, LoadsTheFixedItemsTheDrivesGivenAndTheItemsAfterThem) {
    MemorySettingsStore store;
    Settings settings(store);
    settings.writeFlag(keys::ShowCPU, true);
    settings.writeInteger(keys::LevelBattery, 20);
    settings.writeFlag(driveShowKey('E'), true);
    settings.writeInteger(driveLevelKey('E'), 90);
    // F is stored but is not among the drives passed to load, so its flag is not taken.
    settings.writeFlag(driveShowKey('F'), true); // no such drive now
    settings.writeInteger(keys::LevelCPUTemp, 70);
    ItemChoices choices;
    choices.load(settings, {{'D', "/mnt/d"}, {'E', "/mnt/e"}});
    EXPECT_TRUE(choices.shown(ItemId::fixed(kCpuActivity)));
    EXPECT_FALSE(choices.shown(ItemId::fixed(kPhysicalMemory)));
    EXPECT_EQ(choices.level(ItemId::fixed(kBatteryStatus)), 20);
    // D is listed but has no stored flag, so it stays hidden.
    EXPECT_FALSE(choices.shown(*ItemId::drive('D')));
    EXPECT_TRUE(choices.shown(*ItemId::drive('E')));
    EXPECT_EQ(choices.level(*ItemId::drive('E')), 90);
    EXPECT_FALSE(choices.shown(*ItemId::drive('F')));
    EXPECT_EQ(choices.level(ItemId::further(kCpuTemperature)), 70);
}

TEST(ItemChoices, AnyShownAndAnyLevelAcrossEveryKind) {
    // One id of each kind, including the last drive slot, Z, and the first further item.
    for (const ItemId id : {ItemId::fixed(kCDrive), *ItemId::drive('Z'), ItemId::further(0)}) {
        ItemChoices choices;
        EXPECT_FALSE(choices.anyShown());
        EXPECT_FALSE(choices.anyLevel());
        choices.setShown(id, true);
        EXPECT_TRUE(choices.anyShown());
        EXPECT_FALSE(choices.anyLevel());
        choices.setLevel(id, 1);
        EXPECT_TRUE(choices.anyLevel());
        // A level of 0 counts as no level.
        choices.setLevel(id, 0);
        EXPECT_FALSE(choices.anyLevel());
    }
}

TEST(ItemChoices, SavesAnItemsFlagAndLevelUnderItsKeys) {
    MemorySettingsStore store;
    Settings settings(store);
    ItemChoices choices;
    choices.setShown(*ItemId::drive('G'), true);
    choices.setLevel(*ItemId::drive('G'), 85);
    choices.save(settings, *ItemId::drive('G'));
    choices.save(settings, ItemId::fixed(kVirtualMemory));
    EXPECT_EQ(settings.text(driveShowKey('G')), "1");
    EXPECT_EQ(settings.text(driveLevelKey('G')), "85");
    // Saving an item that was never set writes its flag as "0".
    EXPECT_EQ(settings.text(keys::ShowVirtMem), "0");
    ItemChoices loaded;
    loaded.load(settings, {{'G', "/mnt/g"}});
    EXPECT_TRUE(loaded.shown(*ItemId::drive('G')));
    EXPECT_EQ(loaded.level(*ItemId::drive('G')), 85);
}

} // namespace
} // namespace korvane
