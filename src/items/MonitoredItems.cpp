/*
 * Holds the captions and setting keys of the fixed and further items, and the rules for whether an
 * item exists, is shown or breaks its level. Each caption set has a long form, a popup form 19
 * columns wide and an alert form 24 columns wide. popupLine and alertLine pad the value with dots
 * to 4 or 5 columns, so the values line up.
 */
#include "items/MonitoredItems.h"

#include "core/NumberFormat.h"

#include <algorithm>
#include <array>

namespace korvane {

namespace {
// Indexed by ItemIndex; kFixedEntries in ItemCatalogue.cpp is indexed by the same ordinals.
const std::array<FixedItem, 8> kFixedItems{{
    {keys::ShowCPU,
     keys::LevelCPU,
     {"CPU activity:", "CPU activity ......", "CPU activity ..........."}},
    {keys::ShowPhysMem,
     keys::LevelPhysMem,
     {"Physical memory usage:", "Physical memory ...", "Physical memory usage .."}},
    {keys::ShowVirtMem,
     keys::LevelVirtMem,
     {"Virtual memory usage:", "Virtual memory ....", "Virtual memory usage ..."}},
    {keys::ShowSysRsrc,
     keys::LevelSysRsrc,
     {"System resources:", "System resources ..", "System resources ......."}},
    {keys::ShowGDIRsrc,
     keys::LevelGDIRsrc,
     {"GDI resources:", "GDI resources .....", "GDI resources .........."}},
    {keys::ShowUserRsrc,
     keys::LevelUserRsrc,
     {"User resources:", "User resources ....", "User resources ........."}},
    {keys::ShowBattery,
     keys::LevelBattery,
     {"Battery status:", "Battery status ....", "Battery status ........."}},
    {keys::ShowCDrive,
     keys::LevelCDrive,
     {"C: drive disk usage:", "C: drive usage ....", "C: drive usage ........."}},
}};

const std::array<ExtraItemInfo, kExtraItemCount> kExtraItems{{
    {keys::ShowNetIn,
     keys::LevelNetIn,
     {"Network received:", "Network received ..", "Network received ......."},
     "Network received"},
    {keys::ShowNetOut,
     keys::LevelNetOut,
     {"Network sent:", "Network sent ......", "Network sent ..........."},
     "Network sent"},
    {keys::ShowDiskRead,
     keys::LevelDiskRead,
     {"Disk read:", "Disk read .........", "Disk read .............."},
     "Disk read"},
    {keys::ShowDiskWrite,
     keys::LevelDiskWrite,
     {"Disk written:", "Disk written ......", "Disk written ..........."},
     "Disk written"},
    {keys::ShowCPUTemp,
     keys::LevelCPUTemp,
     {"CPU temperature:", "CPU temperature ...", "CPU temperature ........"},
     "CPU temperature"},
}};

} // namespace

std::size_t textColumns(std::string_view text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so each code point counts
    // once: "°C" is three bytes but two columns.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string paddedLine(std::string_view caption, std::string_view value, int width) {
    std::string line(caption);
    // For example, width 4 with "5%" gives two dots, so "CPU activity ......" gets "..", a space
    // and "5%". "100%" gets no dots, and neither does a longer value.
    const int dots = width - static_cast<int>(textColumns(value));
    if (dots > 0)
        line.append(static_cast<std::size_t>(dots), '.');
    return line.append(" ").append(value);
}

std::span<const FixedItem> fixedItems() {
    return kFixedItems;
}

ItemCaptions batteryCaptions(ChargeState state) {
    // The alert caption does not change with the charge state.
    const std::string alert = "Battery status .........";
    switch (state) {
    case ChargeState::Charging:
        return {"Battery status (charging):", "Battery(charging) .", alert};
    case ChargeState::Unplugged:
        // The trailing space keeps this caption at 19 columns like the others.
        return {"Battery status (unplugged):", "Battery(unplugged) ", alert};
    case ChargeState::OnMains:
        break;
    }
    return kFixedItems[kBatteryStatus].captions;
}

ItemCaptions driveCaptions(char letter) {
    // Built to the same 19- and 24-column widths as the fixed captions, e.g. "E: drive usage
    // ....".
    const std::string drive = std::string(1, letter) + ":";
    return {drive + " drive disk usage:", drive + " drive usage ....",
            drive + " drive usage ........."};
}

std::span<const ExtraItemInfo> extraItems() {
    return kExtraItems;
}

bool extraItemExists(int extra, bool temperatureSensorPresent) {
    return extra != kCpuTemperature || temperatureSensorPresent;
}

bool itemExists(ItemId id, int windowsVersionIndex, bool batteryPresent) {
    if (id.kind != ItemKind::Fixed)
        return true;
    switch (id.ordinal) {
    case kSystemResources:
    case kGdiResources:
    case kUserResources:
        // Only values 3 and 4 of the version index have the resource items.
        return windowsVersionIndex == 3 || windowsVersionIndex == 4;
    case kBatteryStatus:
        return batteryPresent;
    default:
        return true;
    }
}

// The battery also has to be present now, whatever its flag says.
bool itemShown(ItemId id, bool showFlag, bool batteryPresentNow) {
    return showFlag && (id != ItemId::fixed(kBatteryStatus) || batteryPresentNow);
}

// A level of 0 or less is unchecked. The battery breaks its level by falling below it, and only
// while available (15 against 20). Any other item breaks it by rising above it (85 against 80). A
// figure equal to the level is no breach.
bool violatesLevel(ItemId id, int figure, int level, bool batteryAvailable) {
    if (level <= 0)
        return false;
    if (id == ItemId::fixed(kBatteryStatus))
        return batteryAvailable && figure < level;
    return figure > level;
}

std::string valueText(Figure figure) {
    // An empty figure shows as "n/a".
    return figure ? formatNumber(*figure, "##0") + "%" : "n/a";
}

std::string popupLine(std::string_view popupCaption, std::string_view value) {
    return paddedLine(popupCaption, value, 4);
}

std::string alertLine(std::string_view alertCaption, std::string_view value) {
    return paddedLine(alertCaption, value, 5);
}

} // namespace korvane
