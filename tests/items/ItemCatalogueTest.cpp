/*
 * Checks the item catalogue. existingItems lists the fixed items, then the C drive and the given
 * drives, then the further items, leaving out those the ItemPresence does not allow. describeItem
 * gives each item its settings keys, captions, bar colours, unit and metric, and battery captions
 * follow the charge state. An ItemCatalogue keeps its last drive list when a mount read fails, and
 * can give letters without storing them.
 */
#include "items/ItemCatalogue.h"
#include "platform/fake/FakeSystemReadings.h"
#include "platform/fake/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Drive items appear by letter followed by a space, and all others by status name followed by a
// comma.
std::string idsOf(const std::vector<CatalogueItem>& items) {
    std::string text;
    for (const auto& item : items)
        text += item.driveLetter ? std::string(1, item.driveLetter) + " " : item.statusName + ", ";
    return text;
}

TEST(ItemCatalogue, ListsWhatExistsInOrderFixedItemsDrivesThenTheItemsAfterThem) {
    const std::vector<FixedDrive> drives{{'D', "/home"}, {'F', "/mnt/f"}};
    struct Case {
        ItemPresence presence;
        std::string expected;
    };
    for (const Case& c : {
             // With nothing present, the resources, battery and CPU temperature items drop out;
             // with 4, true and true they all appear. C comes right before the given drives in
             // both cases.
             Case{{0, false, false},
                  "CPU activity, Physical memory, Virtual memory, C D F Network received, "
                  "Network sent, Disk read, Disk written, "},
             Case{{4, true, true},
                  "CPU activity, Physical memory, Virtual memory, System resources, GDI "
                  "resources, User resources, Battery, C D F Network received, Network sent, "
                  "Disk read, Disk written, CPU temperature, "},
         })
        EXPECT_EQ(idsOf(existingItems(drives, c.presence)), c.expected);
}

TEST(ItemCatalogue, DescribesEachItemWithItsKeysCaptionsColoursAndMetric) {
    struct Case {
        ItemId id;
        std::string showKey;
        std::string monitorCaption;
        BarColours colours;
        ItemUnit unit;
        std::string metric;
        std::string help;
    };
    for (const Case& c : {
             Case{ItemId::fixed(kCpuActivity), "ShowCPU", "CPU activity:", kRisingBar,
                  ItemUnit::Percent, "korvane_cpu_activity_ratio",
                  "Share of the CPU's time spent busy."},
             Case{ItemId::fixed(kGdiResources), "ShowGDIRsrc", "GDI resources:", kRisingBar,
                  ItemUnit::Percent, "korvane_gdi_resources_used_ratio",
                  "Share of the gdi resources in use."},
             Case{ItemId::fixed(kUserResources), "ShowUserRsrc", "User resources:", kRisingBar,
                  ItemUnit::Percent, "korvane_user_resources_used_ratio",
                  "Share of the user resources in use."},
             Case{ItemId::fixed(kBatteryStatus), "ShowBattery", "Battery status:", kFallingBar,
                  ItemUnit::Percent, "korvane_battery_charge_ratio", "Charge of the battery."},
             Case{ItemId::fixed(kCDrive), "ShowCDrive", "C: drive disk usage:", kRisingBar,
                  ItemUnit::Percent, "korvane_drive_used_ratio", "Share of the drive in use."},
             Case{*ItemId::drive('Q'), "ShowQDrive", "Q: drive disk usage:", kRisingBar,
                  ItemUnit::Percent, "korvane_drive_used_ratio", "Share of the drive in use."},
             Case{ItemId::further(kNetworkSent), "ShowNetOut", "Network sent:", kRisingBar,
                  ItemUnit::BytesPerSecond, "korvane_network_sent_bytes_per_second",
                  "Network sent, in bytes per second."},
             Case{ItemId::further(kCpuTemperature), "ShowCPUTemp", "CPU temperature:", kRisingBar,
                  ItemUnit::Celsius, "korvane_cpu_temperature_celsius", "Temperature of the CPU."},
         }) {
        // The second argument is the mount point, taken up by the drive item; the other items
        // ignore it here.
        const CatalogueItem item = describeItem(c.id, "/mnt/q");
        // Drive keys and captions are built from the letter, as ShowQDrive and "Q: drive disk
        // usage:" show. Every drive, C included, shares one metric name.
        EXPECT_EQ(item.showKey->name, c.showKey);
        EXPECT_EQ(item.captions.monitor, c.monitorCaption);
        EXPECT_EQ(item.colours, c.colours) << c.showKey;
        EXPECT_EQ(item.unit, c.unit) << c.showKey;
        EXPECT_EQ(item.metric.name, c.metric);
        EXPECT_EQ(item.metric.help, c.help);
    }
    // The level key follows the same pattern as the show key: LevelQDrive.
    EXPECT_EQ(describeItem(*ItemId::drive('Q'), "/mnt/q").levelKey->name, "LevelQDrive");
    EXPECT_EQ(describeItem(*ItemId::drive('Q'), "/mnt/q").mountPoint, "/mnt/q");
    // Without a mount point given, the C drive is described at "/".
    EXPECT_EQ(describeItem(ItemId::fixed(kCDrive)).mountPoint, "/");
}

TEST(ItemCatalogue, TheBatteryCaptionsFollowTheChargeState) {
    const CatalogueItem battery = describeItem(ItemId::fixed(kBatteryStatus));
    // Only the battery's caption changes with the charge state; the CPU caption reads the same
    // while charging.
    EXPECT_EQ(captionsOf(battery, ChargeState::Charging).monitor, "Battery status (charging):");
    EXPECT_EQ(captionsOf(battery, ChargeState::OnMains).monitor, "Battery status:");
    const CatalogueItem cpu = describeItem(ItemId::fixed(kCpuActivity));
    EXPECT_EQ(captionsOf(cpu, ChargeState::Charging).monitor, "CPU activity:");
}

TEST(ItemCatalogue, OwnsTheDriveListAndKeepsItWhenTheMountTableCannotBeRead) {
    MemorySettingsStore store;
    FakeMountTable mounts;
    mounts.filesystems = std::vector<LocalFilesystem>{{"UUID=a", "/mnt/a"}, {"UUID=b", "/mnt/b"}};
    ItemCatalogue catalogue(mounts, store);
    // The list stays empty until readDrives is called.
    EXPECT_TRUE(catalogue.drives().empty()) << "until read";
    ASSERT_TRUE(catalogue.readDrives());
    ASSERT_EQ(catalogue.drives(), (std::vector<FixedDrive>{{'D', "/mnt/a"}, {'E', "/mnt/b"}}));
    mounts.filesystems = std::nullopt;
    // A failed read returns false and keeps the previous two drives.
    EXPECT_FALSE(catalogue.readDrives());
    EXPECT_EQ(catalogue.drives().size(), 2u);
    mounts.filesystems = std::vector<LocalFilesystem>{{"UUID=b", "/mnt/b"}};
    EXPECT_TRUE(catalogue.readDrives());
    // b keeps E although a is gone. An empty presence gives the same short list as the first case
    // in the first test, with C before E.
    EXPECT_EQ(idsOf(catalogue.items({})), "CPU activity, Physical memory, Virtual memory, C E "
                                          "Network received, Network sent, Disk read, "
                                          "Disk written, ");
}

TEST(ItemCatalogue, AReportingCatalogueStoresNoLetter) {
    MemorySettingsStore store;
    FakeMountTable mounts;
    mounts.filesystems = std::vector<LocalFilesystem>{{"UUID=a", "/mnt/a"}};
    // With NotStored the reporting catalogue still assigns D but writes nothing; only the
    // program's catalogue stores UUID=a under D.
    ItemCatalogue reporting(mounts, store, NewDriveLetters::NotStored);
    reporting.readDrives();
    EXPECT_EQ(reporting.drives(), (std::vector<FixedDrive>{{'D', "/mnt/a"}}));
    EXPECT_FALSE(store.read(kApplicationName, kDriveLetterSection, "D"));
    ItemCatalogue program(mounts, store);
    program.readDrives();
    EXPECT_EQ(store.read(kApplicationName, kDriveLetterSection, "D"), "UUID=a");
}

} // namespace
} // namespace korvane
