#pragma once
// Mains and battery state in the classic power-status record.

#include <cstdint>

namespace korvane {

namespace battery_flag {
inline constexpr std::uint8_t kHigh = 1;
inline constexpr std::uint8_t kLow = 2;
inline constexpr std::uint8_t kCritical = 4;
inline constexpr std::uint8_t kCharging = 8;
inline constexpr std::uint8_t kNoBattery = 128;
inline constexpr std::uint8_t kUnknown = 255;
} // namespace battery_flag

struct SystemPowerStatus {
    std::uint8_t acLineStatus = 255; // 0 off line, 1 on line, 255 undetermined
    // Bits: 1 high, 2 low, 4 critical, 8 charging; 128 no system battery; 255 undetermined.
    std::uint8_t batteryFlag = battery_flag::kUnknown;
    std::uint8_t batteryLifePercent = 255; // 255 undetermined
    std::int32_t batteryLifeTime = -1;     // seconds left, -1 unknown
    std::int32_t batteryFullLifeTime = -1; // seconds of a full charge, -1 unknown
};

class PowerStatusSource {
public:
    virtual ~PowerStatusSource() = default;
    virtual SystemPowerStatus read() = 0;
};

} // namespace korvane
