#pragma once
// Whether a battery is present, its per cent and its charge state, by one rule that
// every consumer shares. Undetermined (flag 255) counts as present.

#include "platform/PowerStatus.h"

#include <cstdint>

namespace korvane {

enum class ChargeState { OnMains, Charging, Unplugged };

struct BatteryReading {
    bool present = false;
    std::uint8_t percent = 0;
    ChargeState state = ChargeState::OnMains;
};

BatteryReading readBattery(const SystemPowerStatus& power);

} // namespace korvane
