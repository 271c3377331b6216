/*
 * Turns the status figures, the devices' byte counters and the recorded clock measurement into one
 * OpenMetrics text. openMetricsText groups figures into gauge families by metric name, in the
 * order each name first appears. It then appends four byte-counter families for network interfaces
 * and disks and, when a measurement exists, the clock gauges, ending with "# EOF". labelValue
 * escapes label values, family writes the TYPE, UNIT and HELP lines, and numberText and ratioText
 * format values, with "NaN" for a figure that could not be read.
 */
#include "console/OpenMetrics.h"

#include "core/Conversions.h"
#include "core/SettingKeys.h"
#include "core/Utf8.h"

#include <cmath>
#include <map>

namespace korvane {

namespace {
// A label value: valid UTF-8 with backslash, quote and line feed escaped.
std::string labelValue(std::string_view text) {
    std::string escaped;
    for (const char c : validUtf8(text)) {
        // A backslash or quote gets a backslash in front and is then copied by the else branch; a
        // line feed is replaced by the two characters \n. So a"b becomes a\"b.
        if (c == '\\' || c == '"')
            escaped += '\\';
        if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

// A gauge's family lines; a count has no unit.
std::string family(const std::string& name, std::string_view unit, std::string_view help) {
    // An empty unit leaves out the UNIT line, as for the clock source counts.
    const std::string unitLine =
        unit.empty() ? "" : "# UNIT " + name + " " + std::string(unit) + "\n";
    return "# TYPE " + name + " gauge\n" + unitLine + "# HELP " + name + " " + std::string(help) +
           "\n";
}

// A counter family with one series a device; no series when the counters cannot be read.
template <typename Device>
std::string counterFamily(const std::string& name, std::string_view help,
                          const std::vector<Device>* devices, std::uint64_t Device::*bytes) {
    std::string text =
        "# TYPE " + name + " counter\n# HELP " + name + " " + std::string(help) + "\n";
    // With null devices the family keeps its TYPE and HELP lines but has no samples; the bytes
    // member pointer picks which counter of each device is written.
    if (devices)
        for (const Device& device : *devices)
            text += name + "{device=\"" + labelValue(device.name) + "\"} " +
                    std::to_string(device.*bytes) + "\n";
    return text;
}

// Whole numbers (timestamps) in full, others in their shortest exact form.
std::string numberText(double value) {
    // The 1e15 bound keeps the cast in range, so 1700000000.0 prints as 1700000000 rather than in
    // the exponent form the shortest conversion may choose. NaN fails the equality and infinities
    // fail the bound, so both go to shortestText.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return shortestText(value);
}

std::string ratioText(Figure figure) {
    // Percent figures are exported as ratios: 12 becomes 0.12.
    return figure ? numberText(*figure / 100.0) : "NaN";
}
} // namespace

std::optional<ClockMeasurement> recordedClockMeasurement(Settings& settings) {
    // Both the time and the offset must parse, else nothing is reported; the source counts stay
    // empty when their text is no number or out of int32 range.
    const auto time = toDouble(settings.text(keys::LastSyncTime));
    const auto offset = toDouble(settings.text(keys::LastSyncOffset));
    if (!time || !offset)
        return std::nullopt;
    return ClockMeasurement{*time, *offset, settings.text(keys::LastSyncServer),
                            toInt32(settings.text(keys::LastSyncSources)),
                            toInt32(settings.text(keys::LastSyncAgreeing))};
}

std::string openMetricsText(const std::vector<StatusFigure>& figures, const DeviceTotals& totals,
                            const std::optional<ClockMeasurement>& measurement) {
    // Families in the order their first figure comes; a family's samples stay together.
    std::vector<MetricFamily> order;
    // Sample lines collect under their metric name, so a family's samples are written together
    // even when other figures come between them; order takes a name only on its first figure,
    // tested before operator[] below creates the entry.
    std::map<std::string, std::string> samples;
    for (const auto& figure : figures) {
        const CatalogueItem& item = figure.item;
        const std::string& name = item.metric.name;
        if (!samples.contains(name))
            order.push_back(item.metric);
        std::string labels;
        if (item.driveLetter)
            labels = "{letter=\"" + std::string(1, item.driveLetter) + "\",mountpoint=\"" +
                     labelValue(item.mountPoint) + "\"}";
        const auto& amount = figure.reading.amount;
        // Percent items give their ratio, the others their amount, or NaN when it could not be
        // read.
        const std::string value = item.unit == ItemUnit::Percent
                                      ? ratioText(figure.reading.percent)
                                      : (amount ? numberText(*amount) : "NaN");
        samples[name] += name + labels + " " + value + "\n";
    }
    std::string text;
    // MetricFamily unpacks as name, help, unit, while family takes unit before help.
    for (const auto& [name, help, unit] : order)
        text += family(name, unit, help) + samples[name];
    // A missing sample becomes a null pointer, giving header-only counter families.
    const auto* interfaces = totals.network ? &totals.network->interfaces : nullptr;
    const auto* disks = totals.disks ? &totals.disks->disks : nullptr;
    text += counterFamily("korvane_network_receive_bytes_total",
                          "Bytes the network interface has received.", interfaces,
                          &InterfaceCounters::receivedBytes);
    text += counterFamily("korvane_network_transmit_bytes_total",
                          "Bytes the network interface has sent.", interfaces,
                          &InterfaceCounters::sentBytes);
    text += counterFamily("korvane_disk_read_bytes_total", "Bytes read from the disk.", disks,
                          &DiskTotals::readBytes);
    text += counterFamily("korvane_disk_written_bytes_total", "Bytes written to the disk.", disks,
                          &DiskTotals::writtenBytes);
    if (measurement) {
        const std::string server = "{server=\"" + labelValue(measurement->server) + "\"}";
        text += family("korvane_clock_offset_seconds", "seconds",
                       "The time server's clock minus this computer's, when last measured.") +
                "korvane_clock_offset_seconds" + server + " " +
                numberText(measurement->offsetSeconds) + "\n";
        text += family("korvane_clock_measured_timestamp_seconds", "seconds",
                       "When the clock was last measured against a time server.") +
                "korvane_clock_measured_timestamp_seconds" + server + " " +
                numberText(measurement->unixSeconds) + "\n";
        // The two count gauges are written only when both counts are known.
        if (measurement->sources && measurement->agreeing) {
            text += family("korvane_clock_sources", "",
                           "Time servers that gave a usable answer to the last measurement.") +
                    "korvane_clock_sources" + server + " " + std::to_string(*measurement->sources) +
                    "\n";
            text += family("korvane_clock_sources_agreeing", "",
                           "Of those, the servers that agreed and set the measurement.") +
                    "korvane_clock_sources_agreeing" + server + " " +
                    std::to_string(*measurement->agreeing) + "\n";
        }
    }
    return text + "# EOF\n";
}

} // namespace korvane
