#include "metrics/ProcessorDescription.h"

#include "core/Conversions.h"
#include "core/NumberFormat.h"
#include "platform/ProcessorValueNames.h"

#include <cctype>
#include <limits>
#include <optional>

namespace korvane {

namespace {
// The number a text starts with (blanks, sign, digits, one point); 0 when none.
double leadingNumber(std::string_view text) {
    text = trimBlanks(text);
    std::size_t end = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool point = false;
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) || (text[end] == '.' && !point))) {
        point = point || text[end] == '.';
        ++end;
    }
    return toDouble(text.substr(0, end)).value_or(0.0);
}

int roundUpToTen(int value) {
    return value % 10 == 0 ? value : value / 10 * 10 + 10;
}

std::string megahertzText(int megahertz) {
    return megahertz >= 1000 ? formatNumber(megahertz / 1000.0, "#0.00") + " GHz"
                             : formatNumber(megahertz, "####0") + " MHz";
}

std::string readText(PlatformValues& values, std::string_view valueName) {
    const auto value =
        values.registryRead(RegistryRoot::LocalMachine, kCentralProcessorKey, valueName);
    return value.isError() ? std::string() : value.asText();
}

std::string replaceIgnoringCase(std::string text, std::string_view wanted) {
    for (auto found = toLowerAscii(text).find(wanted); found != std::string::npos;
         found = toLowerAscii(text).find(wanted, found))
        text.erase(found, wanted.size());
    return text;
}

std::string collapseSpaces(std::string_view text) {
    std::string collapsed;
    for (const char c : text)
        if (c != ' ' || collapsed.empty() || collapsed.back() != ' ')
            collapsed += c;
    if (!collapsed.empty() && collapsed.back() == ' ')
        collapsed.pop_back();
    return collapsed;
}

std::string cutAtNul(std::string text) {
    return text.substr(0, text.find('\0'));
}

// "2394MHz" gives 2.40 GHz, "733M" 740 MHz, "2.4GHz" 2.40 GHz; empty without a unit.
std::string librarySpeed(std::string_view raw) {
    if (const auto m = raw.find('M'); m != std::string_view::npos)
        return megahertzText(
            roundUpToTen(static_cast<int>(roundHalfEven(leadingNumber(raw.substr(0, m))))));
    if (const auto g = raw.find('G'); g != std::string_view::npos) {
        const int hundredths =
            roundUpToTen(static_cast<int>(roundHalfEven(leadingNumber(raw.substr(0, g)) * 100)));
        return formatNumber(hundredths / 100.0, "#0.00") + " GHz";
    }
    return {};
}

std::string libraryDescription(PlatformValues& values, ProcessorLibrary& library) {
    auto name = cutAtNul(library.processorName());
    auto raw = cutAtNul(library.rawSpeed());
    if (raw.empty()) {
        // A name such as "... CPU 2.40GHz" carries the speed after "CPU" and a space.
        const auto registryName = readText(values, kProcessorNameValue);
        const auto cpu = registryName.find("CPU");
        raw = cpu == std::string::npos
                  ? std::string()
                  : registryName.substr(std::min(cpu + 4, registryName.size()));
    }
    if (const auto quote = name.find('"'); quote != std::string::npos)
        name.erase(quote == 0 ? 0 : quote - 1);
    const auto speed = librarySpeed(raw);
    if (name.empty() || speed.empty())
        return name + speed;
    return name + " (" + speed + ")";
}
} // namespace

std::string cleanProcessorText(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    const auto cleaned =
        first == std::string_view::npos
            ? std::string()
            : std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
    return replaceIgnoringCase(replaceIgnoringCase(cleaned, "(r)"), "(tm)");
}

std::string registrySpeedText(PlatformValues& values) {
    const auto text = readText(values, kMegahertzValue);
    if (text.empty())
        return {};
    const double megahertz = roundHalfEven(leadingNumber(text));
    if (megahertz < std::numeric_limits<std::int16_t>::min() ||
        megahertz > std::numeric_limits<std::int16_t>::max())
        return {};
    return " (" + megahertzText(roundUpToTen(static_cast<int>(megahertz))) + ")";
}

std::string registryNameText(PlatformValues& values, std::string_view valueName) {
    const auto text = readText(values, valueName);
    if (text.empty())
        return {};
    const auto cleaned = cleanProcessorText(text);
    const auto lower = toLowerAscii(cleaned);
    if (lower.find("mhz") != std::string::npos || lower.find("ghz") != std::string::npos)
        return cleaned;
    return cleaned + registrySpeedText(values);
}

std::string processorDescription(PlatformValues& values, ProcessorLibrary* library) {
    auto description = collapseSpaces(registryNameText(values, kProcessorNameValue));
    if (description.empty() && library)
        description = libraryDescription(values, *library);
    if (description.empty())
        description = registryNameText(values, kVendorValue);
    return description.empty() ? "Unknown processor type" : description;
}

} // namespace korvane
