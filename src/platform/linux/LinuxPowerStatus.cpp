/*
 * Builds a SystemPowerStatus from the power_supply class folder. read lists every supply in name
 * order, reads each system battery and notes whether any mains or USB supply is online. Battery
 * figures are brought to a common unit, then combined into a percentage and a flag. Remaining and
 * full-charge times are added only while discharging with nothing charging. Fields without a
 * reading keep the defaults SystemPowerStatus gives them.
 */
#include "platform/linux/LinuxPowerStatus.h"

#include "core/Conversions.h"
#include "platform/linux/FileText.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace korvane {

namespace {
namespace fs = std::filesystem;

struct Battery {
    std::optional<int> percent;
    std::optional<double> energyNow;  // µWh, or µAh when no voltage is known
    std::optional<double> energyFull; // same unit as energyNow
    std::optional<double> power;      // µW, or µA with µAh energies
    std::string status;
};

std::optional<double> readValue(const fs::path& supply, const char* name) {
    const auto value = readFileNumber(supply / name);
    return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
}

Battery readBattery(const fs::path& supply) {
    Battery battery;
    battery.status = readFileLine(supply / "status").value_or("");
    auto volts = readValue(supply, "voltage_min_design");
    if (!volts)
        volts = readValue(supply, "voltage_now");
    // Voltages are in µV, so volts/1e6 turns µAh into µWh and µA into µW. For example, 4,000,000
    // µAh at 11,100,000 µV gives 44,400,000 µWh. With no voltage, the scale of 1 leaves charges in
    // µAh.
    const double scale = volts ? *volts / 1e6 : 1.0;
    const auto scaled = [scale](std::optional<double> value) {
        return value ? std::optional<double>(*value * scale) : std::nullopt;
    };
    // A negative energy or charge is no reading (and would leave every figure's range).
    const auto amount = [&supply](const char* name) {
        const auto value = readValue(supply, name);
        return value && *value >= 0 ? value : std::nullopt;
    };
    battery.energyNow = amount("energy_now");
    battery.energyFull = amount("energy_full");
    // The fallback replaces both values together, so now and full never mix energy and charge
    // units.
    if (!battery.energyNow || !battery.energyFull) {
        battery.energyNow = scaled(amount("charge_now"));
        battery.energyFull = scaled(amount("charge_full"));
    }
    battery.power = readValue(supply, "power_now");
    if (!battery.power)
        battery.power = scaled(readValue(supply, "current_now"));
    // The driver's capacity is preferred and clamped to 0..100. Otherwise the ratio is used: 30 of
    // 40 gives 75.
    if (const auto capacity = readFileNumber(supply / "capacity"))
        battery.percent = static_cast<int>(std::clamp<long long>(*capacity, 0, 100));
    else if (battery.energyNow && battery.energyFull && *battery.energyFull > 0)
        battery.percent = static_cast<int>(
            std::min(100.0, roundHalfEven(*battery.energyNow / *battery.energyFull * 100.0)));
    return battery;
}

bool isSystemBattery(const fs::path& supply) {
    // A missing scope counts as System and a missing present counts as present. Only a battery
    // whose scope reads Device is left out.
    return readFileLine(supply / "type").value_or("") == "Battery" &&
           readFileLine(supply / "scope").value_or("System") != "Device" &&
           readFileLine(supply / "present").value_or("1") != "0";
}

bool isMainsSupply(const fs::path& supply) {
    const auto type = readFileLine(supply / "type").value_or("");
    return type == "Mains" || type == "USB";
}

bool allHaveEnergy(const std::vector<Battery>& batteries) {
    return std::all_of(batteries.begin(), batteries.end(), [](const Battery& battery) {
        return battery.energyNow && battery.energyFull && *battery.energyFull > 0;
    });
}

std::optional<int> combinedPercent(const std::vector<Battery>& batteries) {
    // With several batteries that all report energies, the percentage is weighted by size.
    // Batteries at 10 of 20 and 30 of 40 give 40/60, or 67, where the mean of 50 and 75 would give
    // 62.
    if (batteries.size() > 1 && allHaveEnergy(batteries)) {
        double now = 0, full = 0;
        for (const auto& battery : batteries) {
            now += *battery.energyNow;
            full += *battery.energyFull;
        }
        return static_cast<int>(std::min(100.0, roundHalfEven(now / full * 100.0)));
    }
    // Otherwise the result is the plain mean of the known percentages. With none known it is
    // nullopt.
    double sum = 0;
    int known = 0;
    for (const auto& battery : batteries)
        if (battery.percent) {
            sum += *battery.percent;
            ++known;
        }
    return known ? std::optional<int>(static_cast<int>(roundHalfEven(sum / known))) : std::nullopt;
}

std::uint8_t flagFor(int percent, bool charging) {
    using namespace battery_flag;
    std::uint8_t flag = 0;
    // Above 66 is high, 33 to 66 sets no level bit, 5 to 32 is low, and below 5 is low and
    // critical.
    if (percent > 66)
        flag = kHigh;
    else if (percent < 5)
        flag = kLow | kCritical;
    else if (percent < 33)
        flag = kLow;
    return charging ? static_cast<std::uint8_t>(flag | kCharging) : flag;
}

// Seconds of charge left and of a full charge while discharging; -1 when unknown.
void setLifeTimes(const std::vector<Battery>& batteries, SystemPowerStatus& status) {
    if (!allHaveEnergy(batteries))
        return;
    double now = 0, full = 0, power = 0;
    for (const auto& battery : batteries) {
        now += *battery.energyNow;
        full += *battery.energyFull;
        // A battery with no power reading adds no draw.
        power += battery.power.value_or(0.0);
    }
    // With no total draw, both times stay at their defaults.
    if (power <= 0)
        return;
    // A vanishing draw would give times beyond any clock; those stay unknown.
    const auto seconds = [power](double energy) {
        // µWh divided by µW gives hours. For example, 30,000,000 µWh at 15,000,000 µW is 2 h,
        // which is 7200 s.
        const double value = roundHalfEven(energy / power * 3600.0);
        return value <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(value)
                                                                 : -1;
    };
    status.batteryLifeTime = seconds(now);
    status.batteryFullLifeTime = seconds(full);
}
} // namespace

LinuxPowerStatus::LinuxPowerStatus(std::filesystem::path root)
    : supplies_(root / "sys/class/power_supply") {}

SystemPowerStatus LinuxPowerStatus::read() {
    std::vector<fs::path> supplies;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(supplies_, ignored))
        supplies.push_back(entry.path());
    // Sorting gives every read the same battery order, since directory iteration order is
    // unspecified.
    std::sort(supplies.begin(), supplies.end());

    SystemPowerStatus status;
    std::vector<Battery> batteries;
    bool mainsFound = false, mainsOnline = false;
    for (const auto& supply : supplies) {
        if (isSystemBattery(supply)) {
            batteries.push_back(readBattery(supply));
        } else if (isMainsSupply(supply)) {
            mainsFound = true;
            // USB supplies report 2 when they deliver programmable power.
            const auto online = toInt32(readFileLine(supply / "online").value_or("0"));
            // Any one online supply makes the line online. An unreadable or unparsable value
            // counts as offline.
            mainsOnline = mainsOnline || online.value_or(0) > 0;
        }
    }
    // With no mains or USB supply at all, acLineStatus keeps its default.
    if (mainsFound)
        status.acLineStatus = mainsOnline ? 1 : 0;
    if (batteries.empty()) {
        // With no system battery, only the flag is set.
        status.batteryFlag = battery_flag::kNoBattery;
        return status;
    }
    const auto percent = combinedPercent(batteries);
    // With no percentage from any battery, the percentage, flag and times all keep their defaults.
    if (!percent)
        return status;
    const auto hasStatus = [&](std::string_view wanted) {
        return std::any_of(batteries.begin(), batteries.end(),
                           [&](const Battery& battery) { return battery.status == wanted; });
    };
    status.batteryLifePercent = static_cast<std::uint8_t>(*percent);
    status.batteryFlag = flagFor(*percent, hasStatus("Charging"));
    // A battery reading Charging rules out the times, even if another reads Discharging.
    if (hasStatus("Discharging") && !hasStatus("Charging"))
        setLifeTimes(batteries, status);
    return status;
}

} // namespace korvane
