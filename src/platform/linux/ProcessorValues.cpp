/*
 * Supplies the processor name, vendor and top clock speed as registry values, read from
 * /proc/cpuinfo and /sys below a root folder the caller chooses.
 */
#include "platform/linux/ProcessorValues.h"

#include "core/Conversions.h"
#include "platform/linux/FileText.h"

#include <algorithm>

namespace korvane {

namespace {
namespace fs = std::filesystem;

// Every value of a "name : value" field of /proc/cpuinfo, one per processor.
std::vector<std::string> cpuinfoValues(const fs::path& root, std::string_view name) {
    std::vector<std::string> values;
    // A missing file reads as empty text and so gives no values.
    const auto text = readFileText(root / "proc/cpuinfo", KernelFileKind::Table).value_or("");
    std::size_t position = 0;
    while (position < text.size()) {
        const auto line = nextLine(text, position);
        const auto colon = line.find(':');
        // The name is trimmed, so "model name\t: X" matches "model name".
        if (colon != std::string_view::npos && trimBlanks(line.substr(0, colon)) == name)
            values.emplace_back(trimBlanks(line.substr(colon + 1)));
    }
    return values;
}

RegistryValue firstText(const fs::path& root, std::string_view name) {
    const auto values = cpuinfoValues(root, name);
    // Only the first processor's entry is used.
    return values.empty() ? RegistryValue::error() : RegistryValue::ofText(values.front());
}

RegistryValue highestMegahertz(const fs::path& root) {
    double kilohertz = 0;
    std::error_code ignored;
    // The error code keeps a missing folder from throwing; each processor's cpuinfo_max_freq is in
    // kilohertz and the highest wins.
    for (const auto& cpu : fs::directory_iterator(root / "sys/devices/system/cpu", ignored))
        if (const auto value = readFileNumber(cpu.path() / "cpufreq/cpuinfo_max_freq"))
            kilohertz = std::max(kilohertz, static_cast<double>(*value));
    double megahertz = kilohertz / 1000.0;
    // Without frequency files the current "cpu MHz" readings serve instead.
    if (megahertz <= 0)
        for (const auto& text : cpuinfoValues(root, "cpu MHz"))
            megahertz = std::max(megahertz, toDouble(text).value_or(0.0));
    if (megahertz <= 0)
        return RegistryValue::error();
    // Halves round to even, so 2400.5 gives 2400.
    return RegistryValue::ofNumber(static_cast<std::uint32_t>(roundHalfEven(megahertz)));
}
} // namespace

void provideProcessorValues(LinuxPlatformValues& values, std::filesystem::path root) {
    const auto hklm = RegistryRoot::LocalMachine;
    // Each lambda keeps its own copy of root; nothing is read until it is called.
    values.provide(hklm, kCentralProcessorKey, kProcessorNameValue,
                   [root] { return firstText(root, "model name"); });
    values.provide(hklm, kCentralProcessorKey, kVendorValue,
                   [root] { return firstText(root, "vendor_id"); });
    values.provide(hklm, kCentralProcessorKey, kMegahertzValue,
                   [root] { return highestMegahertz(root); });
}

} // namespace korvane
