/*
 * Picks one temperature sensor on first use and then reads only it. The search goes through the
 * hwmon folders in numeric order for a known CPU driver's package sensor whose input file exists,
 * and otherwise takes the thermal zone that reads hottest at that moment. The choice, with its
 * high and critical marks read once, is kept in Chosen; each later read parses the kept input file
 * and applies the same range check as the search.
 */
#include "platform/linux/LinuxTemperatureSensor.h"

#include "platform/linux/FileText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace korvane {

namespace {
namespace fs = std::filesystem;

// Marks outside this range are a driver's placeholders, not limits.
constexpr double kSaneMarkCelsius = 150.0;

// Readings outside this range are a driver's fault codes or garbage, not temperatures.
constexpr double kLowestCelsius = -50.0;
constexpr double kHighestCelsius = 200.0;

// Sensors give thousandths of a degree.
std::optional<double> celsiusOf(const std::optional<std::string>& text) {
    // For "45000" this gives 45.0; absent or non-numeric text, or a value beyond -50..200 such as
    // 250000, gives nothing.
    const auto millidegrees = text ? wholeNumber(*text) : std::nullopt;
    if (!millidegrees)
        return std::nullopt;
    const double celsius = static_cast<double>(*millidegrees) / 1000.0;
    if (celsius < kLowestCelsius || celsius > kHighestCelsius)
        return std::nullopt;
    return celsius;
}

std::optional<double> celsiusIn(const fs::path& file) {
    return celsiusOf(readFileText(file, KernelFileKind::Value));
}

std::optional<double> saneMark(const fs::path& file) {
    const auto celsius = celsiusIn(file);
    // Only marks above 0 and at most 150 are kept, so a zero or a very large placeholder counts as
    // no mark.
    return celsius && *celsius > 0 && *celsius <= kSaneMarkCelsius ? celsius : std::nullopt;
}

// The entries "<prefix>N" of a folder, in the order of N (hwmon2 before hwmon10).
std::vector<std::pair<long long, fs::path>>
numberedEntries(const fs::path& folder, std::string_view prefix, std::string_view suffix = {}) {
    std::vector<std::pair<long long, fs::path>> entries;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        const auto file = entry.path().filename();
        std::string_view name = file.native();
        // The length check keeps prefix and suffix from overlapping; "temp1_label" with prefix
        // temp and suffix _label leaves "1".
        if (name.size() < prefix.size() + suffix.size() || !name.starts_with(prefix) ||
            !name.ends_with(suffix))
            continue;
        name.remove_prefix(prefix.size());
        name.remove_suffix(suffix.size());
        if (const auto number = wholeNumber(name))
            entries.emplace_back(*number, entry.path());
    }
    // Pairs sort by number first, which puts hwmon2 before hwmon10 where name order would not; a
    // folder that cannot be listed yields no entries, as its error is dropped.
    std::sort(entries.begin(), entries.end());
    return entries;
}

struct Candidate {
    std::string sensor;
    fs::path input;
    std::optional<double> high, critical;
};

std::optional<long long> tempWithLabel(const fs::path& hwmon, std::string_view label) {
    // The first temp in numeric order whose label line matches wins.
    for (const auto& [number, file] : numberedEntries(hwmon, "temp", "_label"))
        if (readFileLine(file) == label)
            return number;
    return std::nullopt;
}

Candidate hwmonCandidate(const fs::path& hwmon, const std::string& driver, long long number,
                         std::string_view label) {
    const auto file = [&](std::string_view what) {
        return hwmon / ("temp" + std::to_string(number) + "_" + std::string(what));
    };
    // Names the sensor by driver and label, such as "coretemp Package id 0", and points at
    // tempN_input, tempN_max and tempN_crit.
    return {label.empty() ? driver : driver + " " + std::string(label), file("input"),
            saneMark(file("max")), saneMark(file("crit"))};
}

// The package sensor of a CPU driver: Intel's package, AMD's die (else control)
// temperature, a Raspberry Pi's only one.
std::optional<Candidate> packageSensor(const fs::path& hwmon) {
    const auto driver = readFileLine(hwmon / "name").value_or("");
    std::vector<std::string_view> labels;
    // Labels are tried in order, so Tdie is preferred to Tctl; cpu_thermal takes temp1 with no
    // label, and any other driver leaves labels empty and gives nothing.
    if (driver == "coretemp")
        labels = {"Package id 0"};
    else if (driver == "k10temp" || driver == "zenpower")
        labels = {"Tdie", "Tctl"};
    else if (driver == "cpu_thermal")
        return hwmonCandidate(hwmon, driver, 1, {});
    for (const auto label : labels)
        if (const auto number = tempWithLabel(hwmon, label))
            return hwmonCandidate(hwmon, driver, *number, label);
    return std::nullopt;
}

std::optional<double> tripPoint(const fs::path& zone, std::string_view type) {
    for (const auto& [number, file] : numberedEntries(zone, "trip_point_", "_type"))
        if (readFileLine(file) == type)
            return saneMark(zone / ("trip_point_" + std::to_string(number) + "_temp"));
    return std::nullopt;
}

std::optional<Candidate> hottestZone(const fs::path& thermal) {
    std::optional<Candidate> hottest;
    double hottestCelsius = 0;
    for (const auto& [number, zone] : numberedEntries(thermal, "thermal_zone")) {
        const auto celsius = celsiusIn(zone / "temp");
        // Only a strictly hotter zone replaces the pick, so a tie keeps the lower-numbered zone;
        // the first readable zone is taken whatever its value.
        if (!celsius || (hottest && *celsius <= hottestCelsius))
            continue;
        hottestCelsius = *celsius;
        hottest = Candidate{"thermal zone " + readFileLine(zone / "type").value_or(""),
                            zone / "temp", tripPoint(zone, "hot"), tripPoint(zone, "critical")};
    }
    return hottest;
}

std::optional<Candidate> chooseSensor(const fs::path& root) {
    for (const auto& [number, hwmon] : numberedEntries(root / "sys/class/hwmon", "hwmon"))
        if (auto sensor = packageSensor(hwmon); sensor && fs::exists(sensor->input))
            return sensor;
    return hottestZone(root / "sys/class/thermal");
}
} // namespace

struct LinuxTemperatureSensor::Chosen {
    explicit Chosen(Candidate candidate)
        : sensor(std::move(candidate.sensor)), input(candidate.input, KernelFileKind::Value),
          high(candidate.high), critical(candidate.critical) {}

    std::string sensor;
    KernelFile input;
    std::optional<double> high, critical;
};

LinuxTemperatureSensor::LinuxTemperatureSensor(std::filesystem::path root)
    : root_(std::move(root)) {}

LinuxTemperatureSensor::~LinuxTemperatureSensor() = default;

bool LinuxTemperatureSensor::present() {
    // The search runs once: looked_ stays set even when nothing was found, so a sensor that
    // appears later is never picked up.
    if (!looked_) {
        looked_ = true;
        if (auto candidate = chooseSensor(root_))
            chosen_ = std::make_unique<Chosen>(std::move(*candidate));
    }
    return chosen_ != nullptr;
}

std::optional<TemperatureReading> LinuxTemperatureSensor::read() {
    if (!present())
        return std::nullopt;
    const auto celsius = celsiusOf(chosen_->input.read());
    // A reading out of range gives nothing for this call, but the chosen sensor is kept.
    if (!celsius)
        return std::nullopt;
    return TemperatureReading{chosen_->sensor, *celsius, chosen_->high, chosen_->critical};
}

} // namespace korvane
