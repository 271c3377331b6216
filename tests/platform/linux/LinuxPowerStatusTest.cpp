#include "platform/linux/LinuxPowerStatus.h"
#include "metrics/BatteryReading.h"
#include "platform/TempFolder.h"
#include "platform/linux/MetricsFixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace korvane {
namespace {

struct PowerCase {
    const char* fixture;
    std::uint8_t acLine, flag, percent;
    std::int32_t lifeTime, fullLifeTime;
    bool present;
    ChargeState state;
};

TEST(LinuxPowerStatus, ReadsMainsAndCombinesSystemBatteries) {
    using S = ChargeState;
    const PowerCase cases[] = {
        // A desktop: mains online, a wireless mouse's battery does not count.
        {"power-none", 1, 128, 255, -1, -1, false, S::OnMains},
        // 30 % (low), 15 of 50 Wh at 10 W: 1.5 h left, 5 h full.
        {"power-discharging", 0, 2, 30, 5'400, 18'000, true, S::Unplugged},
        // 22.5 of 25 Wh and 2.5 Ah of 5 Ah at 10 V: 47.5 of 75 Wh, 63 %, one charging.
        {"power-two-batteries", 1, 8, 63, -1, -1, true, S::Charging},
        // A USB-C supply delivering programmable power (online 2); a draw of 1 uW would
        // give times beyond any clock, so they stay unknown.
        {"power-usb-trickle", 1, 0, 50, -1, -1, true, S::OnMains},
        // No power_supply folder at all (a container).
        {"cpu", 255, 128, 255, -1, -1, false, S::OnMains},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto status = LinuxPowerStatus(test::metricsFixture(c.fixture)).read();
        EXPECT_EQ(status.acLineStatus, c.acLine);
        EXPECT_EQ(status.batteryFlag, c.flag);
        EXPECT_EQ(status.batteryLifePercent, c.percent);
        EXPECT_EQ(status.batteryLifeTime, c.lifeTime);
        EXPECT_EQ(status.batteryFullLifeTime, c.fullLifeTime);
        const auto battery = readBattery(status);
        EXPECT_EQ(battery.present, c.present);
        EXPECT_EQ(battery.state, c.state);
    }
}

TEST(LinuxPowerStatus, EnergiesNearTheSixtyFourBitLimitsGiveNoFigureOutOfRange) {
    const std::pair<const char*, const char*> cases[] = {
        {"-9223372036854775808", "9223372036854775807"},
        {"9223372036854775807", "-9223372036854775808"},
        {"-1", "50000000"},
    };
    for (const auto& [now, full] : cases) {
        SCOPED_TRACE(now);
        test::TempFolder root;
        const auto battery = root.path() / "sys/class/power_supply/BAT0";
        std::filesystem::create_directories(battery);
        const std::pair<const char*, const char*> files[] = {{"type", "Battery"},
                                                             {"status", "Discharging"},
                                                             {"energy_now", now},
                                                             {"energy_full", full},
                                                             {"power_now", "10000000"}};
        for (const auto& [name, text] : files)
            std::ofstream(battery / name) << text << "\n";
        const auto status = LinuxPowerStatus(root.path()).read();
        EXPECT_EQ(status.batteryLifePercent, 255);
        EXPECT_EQ(status.batteryLifeTime, -1);
        EXPECT_EQ(status.batteryFullLifeTime, -1);
    }
}

} // namespace
} // namespace korvane
