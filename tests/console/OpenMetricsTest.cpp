/*
 * Tests openMetricsText. Gauge families come from status figures, counter families from device
 * totals, and clock families from the last measurement kept in settings. The tests pin the exact
 * text, including label escaping and the "# EOF" line at the end. A second test writes settings
 * into a memory store and reads them back through recordedClockMeasurement before rendering them.
 */
#include "console/OpenMetrics.h"
#include "platform/fake/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Builds a figure with the item's description and an empty text beside it. The last field is true
// only when a percent is given.
StatusFigure figure(ItemId id, Figure percent, std::optional<double> amount = {},
                    const std::string& mountPoint = {}) {
    return {describeItem(id, mountPoint), "", {id, percent, amount, "", percent.has_value()}};
}

// Counters of every device read, and the families of those that cannot be read declared
// without a series.
TEST(OpenMetrics, OneGaugeFamilyAnItemWithDrivesLabelledCountersByDeviceAndAnEndMark) {
    // Percents become ratios, so 12 is printed as 0.12 and 80 as 0.8. A missing percent is printed
    // as NaN. A figure with an amount prints that amount instead: 861184 bytes a second, or 54.5
    // degrees rather than the percent 54.
    const std::vector<StatusFigure> figures{
        figure(ItemId::fixed(kCpuActivity), 12),
        figure(ItemId::fixed(kPhysicalMemory), 37),
        figure(ItemId::fixed(kVirtualMemory), std::nullopt),
        figure(ItemId::fixed(kBatteryStatus), 80),
        figure(ItemId::fixed(kCDrive), 19),
        figure(*ItemId::drive('D'), 5, {}, "/media/a \"b\"\\c\n\xff"),
        figure(ItemId::further(kNetworkReceived), 1, 861184),
        figure(ItemId::further(kNetworkSent), std::nullopt),
        figure(ItemId::further(kDiskWritten), 7, 1048576),
        figure(ItemId::further(kCpuTemperature), 54, 54.5),
    };
    // Only network totals are given. The second interface has the largest 64-bit count and a quote
    // in its name, and the disk totals are absent.
    const DeviceTotals totals{
        NetworkSample{0, {{"eth0", 1000, 2000, {}}, {"wl\"0", 18446744073709551615u, 6, {}}}},
        std::nullopt};
    // C: gets the mount point "/" although none is passed. In D:'s label the quote, backslash and
    // line break are escaped, and the stray byte becomes the UTF-8 replacement character. The disk
    // counter families are declared with TYPE and HELP but no series, because there are no disk
    // totals.
    EXPECT_EQ(openMetricsText(figures, totals, std::nullopt),
              "# TYPE korvane_cpu_activity_ratio gauge\n"
              "# UNIT korvane_cpu_activity_ratio ratio\n"
              "# HELP korvane_cpu_activity_ratio Share of the CPU's time spent busy.\n"
              "korvane_cpu_activity_ratio 0.12\n"
              "# TYPE korvane_physical_memory_used_ratio gauge\n"
              "# UNIT korvane_physical_memory_used_ratio ratio\n"
              "# HELP korvane_physical_memory_used_ratio Share of the physical memory in use.\n"
              "korvane_physical_memory_used_ratio 0.37\n"
              "# TYPE korvane_virtual_memory_used_ratio gauge\n"
              "# UNIT korvane_virtual_memory_used_ratio ratio\n"
              "# HELP korvane_virtual_memory_used_ratio Share of the virtual memory in use.\n"
              "korvane_virtual_memory_used_ratio NaN\n"
              "# TYPE korvane_battery_charge_ratio gauge\n"
              "# UNIT korvane_battery_charge_ratio ratio\n"
              "# HELP korvane_battery_charge_ratio Charge of the battery.\n"
              "korvane_battery_charge_ratio 0.8\n"
              "# TYPE korvane_drive_used_ratio gauge\n"
              "# UNIT korvane_drive_used_ratio ratio\n"
              "# HELP korvane_drive_used_ratio Share of the drive in use.\n"
              "korvane_drive_used_ratio{letter=\"C\",mountpoint=\"/\"} 0.19\n"
              "korvane_drive_used_ratio{letter=\"D\",mountpoint=\"/media/a \\\"b\\\"\\\\c\\n"
              "\xef\xbf\xbd\"} 0.05\n"
              "# TYPE korvane_network_received_bytes_per_second gauge\n"
              "# UNIT korvane_network_received_bytes_per_second bytes_per_second\n"
              "# HELP korvane_network_received_bytes_per_second Network received, in bytes per "
              "second.\n"
              "korvane_network_received_bytes_per_second 861184\n"
              "# TYPE korvane_network_sent_bytes_per_second gauge\n"
              "# UNIT korvane_network_sent_bytes_per_second bytes_per_second\n"
              "# HELP korvane_network_sent_bytes_per_second Network sent, in bytes per second.\n"
              "korvane_network_sent_bytes_per_second NaN\n"
              "# TYPE korvane_disk_written_bytes_per_second gauge\n"
              "# UNIT korvane_disk_written_bytes_per_second bytes_per_second\n"
              "# HELP korvane_disk_written_bytes_per_second Disk written, in bytes per second.\n"
              "korvane_disk_written_bytes_per_second 1048576\n"
              "# TYPE korvane_cpu_temperature_celsius gauge\n"
              "# UNIT korvane_cpu_temperature_celsius celsius\n"
              "# HELP korvane_cpu_temperature_celsius Temperature of the CPU.\n"
              "korvane_cpu_temperature_celsius 54.5\n"
              "# TYPE korvane_network_receive_bytes_total counter\n"
              "# HELP korvane_network_receive_bytes_total Bytes the network interface has "
              "received.\n"
              "korvane_network_receive_bytes_total{device=\"eth0\"} 1000\n"
              "korvane_network_receive_bytes_total{device=\"wl\\\"0\"} 18446744073709551615\n"
              "# TYPE korvane_network_transmit_bytes_total counter\n"
              "# HELP korvane_network_transmit_bytes_total Bytes the network interface has sent.\n"
              "korvane_network_transmit_bytes_total{device=\"eth0\"} 2000\n"
              "korvane_network_transmit_bytes_total{device=\"wl\\\"0\"} 6\n"
              "# TYPE korvane_disk_read_bytes_total counter\n"
              "# HELP korvane_disk_read_bytes_total Bytes read from the disk.\n"
              "# TYPE korvane_disk_written_bytes_total counter\n"
              "# HELP korvane_disk_written_bytes_total Bytes written to the disk.\n"
              "# EOF\n");
}

TEST(OpenMetrics, TheLastClockMeasurementWhenOneIsRecorded) {
    MemorySettingsStore store;
    Settings settings(store);
    // A store with nothing written gives no measurement.
    EXPECT_FALSE(recordedClockMeasurement(settings));
    settings.writeText(keys::LastSyncTime, "1796000000");
    settings.writeText(keys::LastSyncOffset, "-0.0125");
    settings.writeText(keys::LastSyncServer, "nts://time.example.org");
    const auto measurement = recordedClockMeasurement(settings);
    ASSERT_TRUE(measurement);
    // The offset and the time measured are labelled with the server text as stored, and the value
    // is printed as written.
    const std::string text = openMetricsText({}, {}, measurement);
    EXPECT_NE(
        text.find("korvane_clock_offset_seconds{server=\"nts://time.example.org\"} -0.0125\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("korvane_clock_measured_timestamp_seconds{server=\"nts://"
                        "time.example.org\"} 1796000000\n"),
              std::string::npos)
        << text;
    // With no source count stored, no korvane_clock_sources family is printed.
    EXPECT_EQ(text.find("korvane_clock_sources"), std::string::npos)
        << "a measurement from before servers were counted";
    EXPECT_TRUE(text.ends_with("# EOF\n"));

    // The server text, comma included, stays one label value. Once the sources and agreeing counts
    // are stored, both families appear.
    settings.writeText(keys::LastSyncServer, "a.example, b.example");
    settings.writeText(keys::LastSyncSources, "3");
    settings.writeText(keys::LastSyncAgreeing, "2");
    const std::string counted = openMetricsText({}, {}, recordedClockMeasurement(settings));
    EXPECT_NE(counted.find("# TYPE korvane_clock_sources gauge\n"
                           "# HELP korvane_clock_sources Time servers that gave a usable answer "
                           "to the last measurement.\n"
                           "korvane_clock_sources{server=\"a.example, b.example\"} 3\n"
                           "# TYPE korvane_clock_sources_agreeing gauge\n"),
              std::string::npos)
        << counted;
    EXPECT_NE(counted.find("korvane_clock_sources_agreeing{server=\"a.example, b.example\"} 2\n"),
              std::string::npos)
        << counted;
}

} // namespace
} // namespace korvane
