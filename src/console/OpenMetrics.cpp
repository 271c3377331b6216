#include "console/OpenMetrics.h"

#include "core/Conversions.h"
#include "core/SettingKeys.h"
#include "core/Utf8.h"

#include <cmath>
#include <map>

namespace korvane {

namespace {
// "Physical memory" -> "physical_memory".
std::string metricWord(std::string_view item) {
    std::string word;
    for (const char c : toLowerAscii(item))
        word += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
    return word;
}

struct Family {
    std::string name;
    std::string help;
    std::string unit = "ratio";
};

// The family of an item's per cent figure, as a ratio from 0 to 1, or of its amount in
// its unit.
Family familyOf(const StatusFigure& figure) {
    if (figure.unit == "celsius")
        return {"korvane_cpu_temperature_celsius", "Temperature of the CPU.", "celsius"};
    if (!figure.unit.empty())
        return {"korvane_" + metricWord(figure.item) + "_bytes_per_second",
                figure.item + ", in bytes per second.", "bytes_per_second"};
    if (figure.item == "CPU activity")
        return {"korvane_cpu_activity_ratio", "Share of the CPU's time spent busy."};
    if (figure.item == "Battery")
        return {"korvane_battery_charge_ratio", "Charge of the battery."};
    if (figure.item == "Drive")
        return {"korvane_drive_used_ratio", "Share of the drive in use."};
    return {"korvane_" + metricWord(figure.item) + "_used_ratio",
            "Share of the " + toLowerAscii(figure.item) + " in use."};
}

// A label value: valid UTF-8 with backslash, quote and line feed escaped.
std::string labelValue(std::string_view text) {
    std::string escaped;
    for (const char c : validUtf8(text)) {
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
    const std::string unitLine =
        unit.empty() ? "" : "# UNIT " + name + " " + std::string(unit) + "\n";
    return "# TYPE " + name + " gauge\n" + unitLine + "# HELP " + name + " " + std::string(help) +
           "\n";
}

// Whole numbers (timestamps) in full, others in their shortest exact form.
std::string numberText(double value) {
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return shortestText(value);
}

std::string ratioText(Figure figure) {
    return figure ? numberText(*figure / 100.0) : "NaN";
}
} // namespace

std::optional<ClockMeasurement> recordedClockMeasurement(Settings& settings) {
    const auto time = toDouble(settings.text(keys::LastSyncTime));
    const auto offset = toDouble(settings.text(keys::LastSyncOffset));
    if (!time || !offset)
        return std::nullopt;
    return ClockMeasurement{*time, *offset, settings.text(keys::LastSyncServer),
                            toInt32(settings.text(keys::LastSyncSources)),
                            toInt32(settings.text(keys::LastSyncAgreeing))};
}

std::string openMetricsText(const std::vector<StatusFigure>& figures,
                            const std::optional<ClockMeasurement>& measurement) {
    // Families in the order their first figure comes; a family's samples stay together.
    std::vector<Family> order;
    std::map<std::string, std::string> samples;
    for (const auto& figure : figures) {
        const Family of = familyOf(figure);
        const std::string& name = of.name;
        if (!samples.contains(name))
            order.push_back(of);
        std::string labels;
        if (figure.driveLetter)
            labels = "{letter=\"" + std::string(1, figure.driveLetter) + "\",mountpoint=\"" +
                     labelValue(figure.mountPoint) + "\"}";
        const std::string value = figure.unit.empty()
                                      ? ratioText(figure.figure)
                                      : (figure.amount ? numberText(*figure.amount) : "NaN");
        samples[name] += name + labels + " " + value + "\n";
    }
    std::string text;
    for (const auto& [name, help, unit] : order)
        text += family(name, unit, help) + samples[name];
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
