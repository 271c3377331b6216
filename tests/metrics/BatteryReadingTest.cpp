#include "metrics/BatteryReading.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct BatteryCase {
    std::uint8_t acLine, flag, percent;
    bool present;
    ChargeState state;
};

TEST(BatteryReading, AppliesThePresenceRuleAndTheChargeStates) {
    using S = ChargeState;
    const BatteryCase cases[] = {
        {1, 0, 57, true, S::OnMains},      // no flag for a medium charge: the per cent stands in
        {1, 0, 0, false, S::OnMains},      // no flag, no charge
        {1, 128, 255, false, S::OnMains},  // no system battery
        {255, 255, 255, true, S::OnMains}, // undetermined counts as present
        {1, 9, 80, true, S::OnMains},      // high and charging: only 8 and 10 mean charging
        {1, 8, 100, true, S::OnMains},     // full
        {1, 8, 50, true, S::Charging},     {1, 10, 20, true, S::Charging}, // low and charging
        {1, 1, 90, true, S::OnMains},      {0, 1, 90, true, S::Unplugged},
        {0, 2, 20, true, S::Unplugged},    {255, 2, 20, true, S::OnMains},
    };
    for (const auto& c : cases) {
        SystemPowerStatus power;
        power.acLineStatus = c.acLine;
        power.batteryFlag = c.flag;
        power.batteryLifePercent = c.percent;
        const auto reading = readBattery(power);
        SCOPED_TRACE(testing::Message() << "ac " << int(c.acLine) << " flag " << int(c.flag)
                                        << " per cent " << int(c.percent));
        EXPECT_EQ(reading.present, c.present);
        EXPECT_EQ(reading.percent, c.percent);
        EXPECT_EQ(reading.state, c.state);
    }
}

} // namespace
} // namespace korvane
