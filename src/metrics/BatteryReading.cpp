/*
 * Derives presence, per cent and charge state from one power status; when no branch below matches,
 * the state keeps its default OnMains.
 */
#include "metrics/BatteryReading.h"

namespace korvane {

BatteryReading readBattery(const SystemPowerStatus& power) {
    std::uint8_t flag = power.batteryFlag;
    const std::uint8_t percent = power.batteryLifePercent;
    // Some systems report no flag for a medium charge.
    if (flag == 0 && percent > 0)
        flag = percent;
    BatteryReading reading;
    reading.present = flag > 0 && flag != battery_flag::kNoBattery;
    reading.percent = percent;
    // Mains off wins over any flag or per cent, so even a full battery off mains reads Unplugged.
    if (power.acLineStatus == 0)
        reading.state = ChargeState::Unplugged;
    else if (flag == 1 || percent == 100)
        reading.state = ChargeState::OnMains;
    else if (flag == 8 || flag == 10)
        reading.state = ChargeState::Charging;
    return reading;
}

} // namespace korvane
