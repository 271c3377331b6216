/*
 * Builds the full description of any item by joining two sets of tables: the fixed and further
 * entries here (report id, status name, unit, metric family) and the captions and setting keys
 * from fixedItems() and extraItems(). describeItem picks the tables by the id's kind.
 * existingItems lists the items present in ItemId order. ItemCatalogue keeps the drive list that
 * existingItems needs and refreshes it through readDrives.
 */
#include "items/ItemCatalogue.h"

#include <array>

namespace korvane {

namespace {
struct Entry {
    std::string_view reportId;
    std::string_view statusName;
    ItemUnit unit;
    MetricFamily metric;
};

// One family serves every drive, the C: drive and each further drive alike.
const MetricFamily kDriveMetric{"korvane_drive_used_ratio", "Share of the drive in use.", "ratio"};

// The metric names are written out: renaming a caption renames no metric.
const std::array<Entry, 8> kFixedEntries{{
    {"cpu",
     "CPU activity",
     ItemUnit::Percent,
     {"korvane_cpu_activity_ratio", "Share of the CPU's time spent busy.", "ratio"}},
    {"memory",
     "Physical memory",
     ItemUnit::Percent,
     {"korvane_physical_memory_used_ratio", "Share of the physical memory in use.", "ratio"}},
    {"virtual-memory",
     "Virtual memory",
     ItemUnit::Percent,
     {"korvane_virtual_memory_used_ratio", "Share of the virtual memory in use.", "ratio"}},
    {"system-resources",
     "System resources",
     ItemUnit::Percent,
     {"korvane_system_resources_used_ratio", "Share of the system resources in use.", "ratio"}},
    {"gdi-resources",
     "GDI resources",
     ItemUnit::Percent,
     {"korvane_gdi_resources_used_ratio", "Share of the gdi resources in use.", "ratio"}},
    {"user-resources",
     "User resources",
     ItemUnit::Percent,
     {"korvane_user_resources_used_ratio", "Share of the user resources in use.", "ratio"}},
    {"battery",
     "Battery",
     ItemUnit::Percent,
     {"korvane_battery_charge_ratio", "Charge of the battery.", "ratio"}},
    {"drive", "Drive", ItemUnit::Percent, kDriveMetric},
}};

// Indexed by the ExtraItem ordinal, the same index extraItems() is read with.
const std::array<Entry, kExtraItemCount> kFurtherEntries{{
    {"network-received",
     "Network received",
     ItemUnit::BytesPerSecond,
     {"korvane_network_received_bytes_per_second", "Network received, in bytes per second.",
      "bytes_per_second"}},
    {"network-sent",
     "Network sent",
     ItemUnit::BytesPerSecond,
     {"korvane_network_sent_bytes_per_second", "Network sent, in bytes per second.",
      "bytes_per_second"}},
    {"disk-read",
     "Disk read",
     ItemUnit::BytesPerSecond,
     {"korvane_disk_read_bytes_per_second", "Disk read, in bytes per second.", "bytes_per_second"}},
    {"disk-written",
     "Disk written",
     ItemUnit::BytesPerSecond,
     {"korvane_disk_written_bytes_per_second", "Disk written, in bytes per second.",
      "bytes_per_second"}},
    {"cpu-temperature",
     "CPU temperature",
     ItemUnit::Celsius,
     {"korvane_cpu_temperature_celsius", "Temperature of the CPU.", "celsius"}},
}};

// Copies the table fields only; captions, keys, colours and the drive fields keep their defaults
// for the caller to fill.
CatalogueItem fromEntry(ItemId id, const Entry& entry) {
    CatalogueItem item;
    item.id = id;
    item.reportId = entry.reportId;
    item.statusName = entry.statusName;
    item.unit = entry.unit;
    item.metric = entry.metric;
    return item;
}
} // namespace

CatalogueItem describeItem(ItemId id, const std::string& mountPoint) {
    switch (id.kind) {
    case ItemKind::Fixed: {
        // Both tables are indexed by the same ordinal, so kFixedEntries must follow the order of
        // fixedItems(), and the ordinal must be below 8.
        const FixedItem& fixed = fixedItems()[static_cast<std::size_t>(id.ordinal)];
        CatalogueItem item = fromEntry(id, kFixedEntries[static_cast<std::size_t>(id.ordinal)]);
        item.captions = fixed.captions;
        item.showKey = &fixed.showKey;
        item.levelKey = &fixed.levelKey;
        // The battery's bar runs from red to green, since a high charge is good.
        if (id.ordinal == kBatteryStatus)
            item.colours = kFallingBar;
        // The C: drive is a fixed item, not a Drive slot, so its letter, report id and mount point
        // are set here.
        if (id.ordinal == kCDrive) {
            item.driveLetter = 'C';
            item.reportId = "drive-C";
            item.mountPoint = "/";
        }
        return item;
    }
    case ItemKind::Drive: {
        // The ordinal is not looked up: every drive starts from the same entry and takes its
        // identity from the letter, so slot 1 gives 'E' and the report id "drive-E".
        CatalogueItem item = fromEntry(id, {"drive", "Drive", ItemUnit::Percent, kDriveMetric});
        item.driveLetter = id.driveLetter();
        item.reportId += std::string("-") + item.driveLetter;
        item.captions = driveCaptions(item.driveLetter);
        item.showKey = &driveShowKey(item.driveLetter);
        item.levelKey = &driveLevelKey(item.driveLetter);
        // Empty when no mount point is given, as when only the keys are wanted.
        item.mountPoint = mountPoint;
        return item;
    }
    case ItemKind::Further:
        break;
    }
    // Reached only for Further ids, which break out of the switch.
    const ExtraItemInfo& info = extraItems()[static_cast<std::size_t>(id.ordinal)];
    CatalogueItem item = fromEntry(id, kFurtherEntries[static_cast<std::size_t>(id.ordinal)]);
    item.captions = info.captions;
    item.showKey = &info.showKey;
    item.levelKey = &info.levelKey;
    return item;
}

ItemCaptions captionsOf(const CatalogueItem& item, ChargeState battery) {
    // Only the battery's captions change with the charge state; the ones stored in the item are
    // its mains captions.
    return item.id == ItemId::fixed(kBatteryStatus) ? batteryCaptions(battery) : item.captions;
}

std::vector<CatalogueItem> existingItems(const std::vector<FixedDrive>& drives,
                                         const ItemPresence& presence) {
    std::vector<CatalogueItem> items;
    for (int index = 0; index < static_cast<int>(fixedItems().size()); ++index)
        if (itemExists(ItemId::fixed(index), presence.windowsVersionIndex, presence.battery))
            items.push_back(describeItem(ItemId::fixed(index)));
    // A letter outside D to Z gives no id, so such a drive is skipped.
    for (const FixedDrive& drive : drives)
        if (const auto id = ItemId::drive(drive.letter))
            items.push_back(describeItem(*id, drive.mountPoint));
    // The CPU temperature item is included only when a sensor is present.
    for (int extra = 0; extra < kExtraItemCount; ++extra)
        if (extraItemExists(extra, presence.temperatureSensor))
            items.push_back(describeItem(ItemId::further(extra)));
    return items;
}

ItemCatalogue::ItemCatalogue(MountTable& mounts, SettingsStore& store, NewDriveLetters newLetters)
    : mounts_(mounts), store_(store), newLetters_(newLetters) {}

bool ItemCatalogue::readDrives() {
    auto drives = listFixedDrives(mounts_, store_, newLetters_);
    // On failure drives_ keeps the previous list.
    if (!drives)
        return false;
    drives_ = std::move(*drives);
    return true;
}

} // namespace korvane
