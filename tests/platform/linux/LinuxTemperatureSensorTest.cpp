/*
 * Builds fake sys/class/hwmon and sys/class/thermal trees and checks which sensor
 * LinuxTemperatureSensor picks. It also checks how millidegree files become a reading with
 * optional high and critical marks, and how missing or implausible values are handled. The sensor
 * is chosen once, when it is constructed, and each read takes that sensor's current value. present
 * tells whether any sensor was found.
 */
#include "platform/linux/LinuxTemperatureSensor.h"
#include "platform/TempFolder.h"
#include "platform/linux/FixtureTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

using test::FixtureFile;

// Zones that every machine below except the bare one has; the hwmon sensors win.
const std::vector<FixtureFile> kZones{
    {"sys/class/thermal/thermal_zone0/type", "acpitz\n"},
    {"sys/class/thermal/thermal_zone0/temp", "27800\n"},
    {"sys/class/thermal/thermal_zone0/trip_point_0_type", "critical\n"},
    {"sys/class/thermal/thermal_zone0/trip_point_0_temp", "119000\n"},
    {"sys/class/thermal/thermal_zone1/type", "x86_pkg_temp\n"},
    {"sys/class/thermal/thermal_zone1/temp", "61000\n"},
    {"sys/class/thermal/thermal_zone1/trip_point_0_type", "passive\n"},
    {"sys/class/thermal/thermal_zone1/trip_point_0_temp", "85000\n"},
    {"sys/class/thermal/thermal_zone1/trip_point_1_type", "hot\n"},
    {"sys/class/thermal/thermal_zone1/trip_point_1_temp", "95000\n"},
    {"sys/class/thermal/thermal_zone1/trip_point_2_type", "critical\n"},
    {"sys/class/thermal/thermal_zone1/trip_point_2_temp", "100000\n"},
    // A wireless card's zone that cannot be read while the card is down.
    {"sys/class/thermal/thermal_zone2/type", "iwlwifi_1\n"},
};

// One machine: a trace label, files written on top of kZones, and the reading expected from it.
struct Machine {
    const char* name;
    std::vector<FixtureFile> files;
    std::optional<TemperatureReading> expected;
};

TEST(LinuxTemperatureSensor, ChoosesThePackageSensorElseTheHottestZone) {
    // In each reading the third and fourth values are the high and critical marks, taken from a
    // sensor's _max and _crit files or from a zone's hot and critical trip points. In the
    // dual-socket case Package id 0 wins over package 1 and over the hotter Core 0 and nvme
    // sensors; 54000 reads as 54 °C, with marks of 80 and 100.
    const Machine machines[] = {
        {"dual-socket Intel: package 0, with its marks",
         {{"sys/class/hwmon/hwmon0/name", "nvme\n"},
          {"sys/class/hwmon/hwmon0/temp1_label", "Composite\n"},
          {"sys/class/hwmon/hwmon0/temp1_input", "38850\n"},
          {"sys/class/hwmon/hwmon2/name", "coretemp\n"},
          {"sys/class/hwmon/hwmon2/temp1_label", "Package id 1\n"},
          {"sys/class/hwmon/hwmon2/temp1_input", "49000\n"},
          {"sys/class/hwmon/hwmon10/name", "coretemp\n"},
          {"sys/class/hwmon/hwmon10/temp2_label", "Core 0\n"},
          {"sys/class/hwmon/hwmon10/temp2_input", "57000\n"},
          {"sys/class/hwmon/hwmon10/temp1_label", "Package id 0\n"},
          {"sys/class/hwmon/hwmon10/temp1_input", "54000\n"},
          {"sys/class/hwmon/hwmon10/temp1_max", "80000\n"},
          {"sys/class/hwmon/hwmon10/temp1_crit", "100000\n"}},
         TemperatureReading{"coretemp Package id 0", 54, 80.0, 100.0}},
        {"AMD with Tctl and Tdie: the die",
         {{"sys/class/hwmon/hwmon1/name", "k10temp\n"},
          {"sys/class/hwmon/hwmon1/temp1_label", "Tctl\n"},
          {"sys/class/hwmon/hwmon1/temp1_input", "65125\n"},
          {"sys/class/hwmon/hwmon1/temp2_label", "Tdie\n"},
          {"sys/class/hwmon/hwmon1/temp2_input", "55125\n"}},
         TemperatureReading{"k10temp Tdie", 55.125, std::nullopt, std::nullopt}},
        {"AMD with Tctl only; a placeholder mark is none",
         {{"sys/class/hwmon/hwmon0/name", "k10temp\n"},
          {"sys/class/hwmon/hwmon0/temp1_label", "Tctl\n"},
          {"sys/class/hwmon/hwmon0/temp1_input", "48500\n"},
          {"sys/class/hwmon/hwmon0/temp1_crit", "1000000\n"},
          {"sys/class/hwmon/hwmon0/temp1_max", "0\n"}},
         TemperatureReading{"k10temp Tctl", 48.5, std::nullopt, std::nullopt}},
        {"Raspberry Pi",
         {{"sys/class/hwmon/hwmon0/name", "cpu_thermal\n"},
          {"sys/class/hwmon/hwmon0/temp1_input", "48312\n"},
          {"sys/class/hwmon/hwmon0/temp1_crit", "110000\n"}},
         TemperatureReading{"cpu_thermal", 48.312, std::nullopt, 110.0}},
        {"zones only: the hottest, with its hot and critical trip points",
         {{"sys/class/hwmon/hwmon0/name", "acpi_fan\n"}},
         TemperatureReading{"thermal zone x86_pkg_temp", 61, 95.0, 100.0}},
    };
    // Each machine gets a fresh root, so no files carry over between cases.
    for (const auto& machine : machines) {
        SCOPED_TRACE(machine.name);
        test::TempFolder root;
        // Zones are written first; in every case but the last, an hwmon sensor wins over them.
        for (const auto& [path, text] : kZones)
            test::writeFixture(root.path(), path, text);
        // The AMD cases show Tdie preferred to the hotter Tctl, and a max of 0 and a critical of
        // 1000 °C both dropped as no mark. The Pi's unlabelled sensor is named by its hwmon name
        // alone.
        for (const auto& [path, text] : machine.files)
            test::writeFixture(root.path(), path, text);
        // In the zones-only case acpi_fan has no temperature inputs, so the hottest readable zone
        // wins: x86_pkg_temp at 61 over acpitz at 27.8. Its hot 95 and critical 100 become the
        // marks, the passive 85 goes unused, and the iwlwifi zone, lacking a temp file, is
        // skipped.
        LinuxTemperatureSensor sensor(root.path());
        EXPECT_TRUE(sensor.present());
        EXPECT_EQ(sensor.read(), machine.expected);
    }
}

TEST(LinuxTemperatureSensor, AMachineWithoutSensorsHasNone) {
    test::TempFolder root;
    // The only zone has no temp file, so there is no sensor to choose: read gives nothing and
    // present is false.
    test::writeFixture(root.path(), "sys/class/thermal/thermal_zone0/type", "iwlwifi_1\n");
    LinuxTemperatureSensor sensor(root.path());
    EXPECT_FALSE(sensor.read());
    EXPECT_FALSE(sensor.present());
}

TEST(LinuxTemperatureSensor, KeepsTheChosenSensorAndReadsItsCurrentValue) {
    test::TempFolder root;
    test::writeFixtures(root.path(), {{"sys/class/thermal/thermal_zone0/type", "acpitz\n"},
                                      {"sys/class/thermal/thermal_zone0/temp", "40000\n"}});
    // With one readable zone at construction, the sensor settles on acpitz.
    LinuxTemperatureSensor sensor(root.path());
    ASSERT_TRUE(sensor.present());
    // A hotter zone appears and the chosen one warms up and then cannot be read.
    test::writeFixtures(root.path(), {{"sys/class/thermal/thermal_zone1/type", "x86_pkg_temp\n"},
                                      {"sys/class/thermal/thermal_zone1/temp", "70000\n"},
                                      {"sys/class/thermal/thermal_zone0/temp", "42500\n"}});
    // zone1 is now hotter, yet the reading stays with zone0 and shows its new 42500 as 42.5 °C.
    EXPECT_EQ(sensor.read(),
              (TemperatureReading{"thermal zone acpitz", 42.5, std::nullopt, std::nullopt}));
    test::writeFixture(root.path(), "sys/class/thermal/thermal_zone0/temp", "");
    // An empty temp file makes the kept sensor unreadable; read gives nothing rather than moving
    // to zone1.
    EXPECT_FALSE(sensor.read());
}

// Drivers report fault codes and garbage as inputs; only -50 to 200 °C is a reading.
TEST(LinuxTemperatureSensor, AnInputOutsideThePlausibleRangeIsUnreadable) {
    test::TempFolder root;
    test::writeFixtures(root.path(), {{"sys/class/thermal/thermal_zone0/type", "acpitz\n"},
                                      {"sys/class/thermal/thermal_zone0/temp", "40000\n"}});
    LinuxTemperatureSensor sensor(root.path());
    ASSERT_TRUE(sensor.present());
    // Inputs are millidegrees: -50001 and 200001 lie just outside, while -50000 and 200000 are
    // inclusive bounds.
    const std::pair<const char*, std::optional<double>> inputs[] = {
        {"-999999999", std::nullopt},
        {"9223372036854775807", std::nullopt},
        {"-50001", std::nullopt},
        {"200001", std::nullopt},
        {"-50000", -50.0},
        {"200000", 200.0},
    };
    for (const auto& [input, celsius] : inputs) {
        SCOPED_TRACE(input);
        // Written without a trailing newline, unlike the other fixture files, and still parsed.
        test::writeFixture(root.path(), "sys/class/thermal/thermal_zone0/temp", input);
        const auto reading = sensor.read();
        ASSERT_EQ(reading.has_value(), celsius.has_value());
        if (reading) {
            // Exact comparison holds, since both bounds divide evenly by 1000.
            EXPECT_EQ(reading->celsius, *celsius);
        }
    }
}

} // namespace
} // namespace korvane
