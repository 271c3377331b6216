#pragma once
// The monitored items' table: the fixed items 0 to 7, the further fixed drives and the
// items after them. Each has a show flag, a level (0 = not checked) and captions for the
// monitor window, the popup (19 characters) and an alert (24).

#include "core/SettingKeys.h"
#include "items/ItemId.h"
#include "metrics/BatteryReading.h"
#include "metrics/ExtraReadings.h"
#include "metrics/MetricFigures.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvane {

enum ItemIndex : int {
    kCpuActivity = 0,
    kPhysicalMemory = 1,
    kVirtualMemory = 2,
    kSystemResources = 3,
    kGdiResources = 4,
    kUserResources = 5,
    kBatteryStatus = 6,
    kCDrive = 7,
};

struct ItemCaptions {
    std::string monitor;
    std::string popup;
    std::string alert;
};

struct FixedItem {
    const SettingKey& showKey;
    const SettingKey& levelKey;
    ItemCaptions captions; // the battery's as on mains
};

// The items after the drives, in ExtraItem order.

struct ExtraItemInfo {
    const SettingKey& showKey;
    const SettingKey& levelKey;
    ItemCaptions captions;
    std::string_view name; // "Network received", as `--status` names it
};

// Items 0 to 7 in index order.
std::span<const FixedItem> fixedItems();
ItemCaptions batteryCaptions(ChargeState state);
ItemCaptions driveCaptions(char letter); // upper-case letter D to Z
// In ExtraItem order.
std::span<const ExtraItemInfo> extraItems();

// Whether the item is offered at all: resource items only on Windows 95 and 98
// (version index 3 or 4), the battery only where one is present.
bool itemExists(ItemId id, int windowsVersionIndex, bool batteryPresent);
// Show rule: the flag, and for the battery a battery present now.
bool itemShown(ItemId id, bool showFlag, bool batteryPresentNow);
// Levels above 0 are checked: the battery (when present at start-up) violates below its
// level, every other item above it.
bool violatesLevel(ItemId id, int figure, int level, bool batteryAvailable);
// The CPU temperature only where a sensor is present.
bool extraItemExists(int extra, bool temperatureSensorPresent);

// "##0%"; "n/a" for an item without a figure.
std::string valueText(Figure figure);
// Caption, dots up to four value characters, a space, the value: 24 characters.
std::string popupLine(std::string_view popupCaption, std::string_view value);
// Caption, dots up to `width` value columns, a space, the value.
std::string paddedLine(std::string_view caption, std::string_view value, int width);
// Columns the UTF-8 text takes: "54 °C" five.
std::size_t textColumns(std::string_view text);
// Caption, dots up to five value characters, a space, the value: 30 characters.
std::string alertLine(std::string_view alertCaption, std::string_view value);

inline constexpr std::string_view kLineBreak = "\r\n";

} // namespace korvane
