#pragma once
// What can be monitored on this machine and how each item is described: its captions,
// show and level keys, bar colours, unit, the name `--status` gives it and its
// OpenMetrics family. The catalogue owns the list of further fixed drives and the
// letters given to them; nothing else reads the mount table for the items.

#include "core/SettingKeys.h"
#include "items/BarColours.h"
#include "items/FixedDrives.h"
#include "items/ItemId.h"
#include "items/MonitoredItems.h"
#include "metrics/BatteryReading.h"
#include "platform/MountTable.h"
#include "platform/SettingsStore.h"

#include <string>
#include <vector>

namespace korvane {

inline constexpr std::uint32_t kBarGreen = 0x00C000;
inline constexpr std::uint32_t kBarRed = 0x0000FF;
inline constexpr BarColours kRisingBar{kBarGreen, kBarRed};
inline constexpr BarColours kFallingBar{kBarRed, kBarGreen}; // the battery: high is good

enum class ItemUnit { Percent, BytesPerSecond, Celsius };

// An OpenMetrics gauge family: its name, help text and unit.
struct MetricFamily {
    std::string name;
    std::string help;
    std::string unit;
};

struct CatalogueItem {
    ItemId id;
    ItemCaptions captions; // the battery's as on mains
    const SettingKey* showKey = nullptr;
    const SettingKey* levelKey = nullptr;
    BarColours colours = kRisingBar;
    std::string reportId;   // stable, for scripts: "cpu", "drive-C", "network-received"
    std::string statusName; // what `--status` calls it: "CPU activity", "Drive"
    ItemUnit unit = ItemUnit::Percent;
    MetricFamily metric;
    char driveLetter = 0;   // 'C' to 'Z' for drives
    std::string mountPoint; // for drives
};

// Which items exist here beside the drives.
struct ItemPresence {
    int windowsVersionIndex = 0;
    bool battery = false;
    bool temperatureSensor = false;
};

// Any item; a further drive with the mount point given.
CatalogueItem describeItem(ItemId id, const std::string& mountPoint = {});
// The captions as they stand now: the battery's follow its charge state.
ItemCaptions captionsOf(const CatalogueItem& item, ChargeState battery);
// The items that exist, in order: the fixed items, the further drives, the items after
// them.
std::vector<CatalogueItem> existingItems(const std::vector<FixedDrive>& drives,
                                         const ItemPresence& presence);

class ItemCatalogue {
public:
    // The drive list is empty until read.
    ItemCatalogue(MountTable& mounts, SettingsStore& store,
                  NewDriveLetters newLetters = NewDriveLetters::Stored);

    // Reads the mount table; an unreadable one keeps the list and answers false.
    bool readDrives();
    const std::vector<FixedDrive>& drives() const { return drives_; }
    std::vector<CatalogueItem> items(const ItemPresence& presence) const {
        return existingItems(drives_, presence);
    }

private:
    MountTable& mounts_;
    SettingsStore& store_;
    NewDriveLetters newLetters_;
    std::vector<FixedDrive> drives_;
};

} // namespace korvane
