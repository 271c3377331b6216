/*
 * Builds the processor's description from the central processor registry key. It uses the cleaned
 * name value, with a speed appended when the name carries none; failing that, the vendor value;
 * failing that, a fixed text. The speed comes from the megahertz value, rounded up to a multiple
 * of ten.
 */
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
    // One leading sign is taken, then digits and at most one point. The scan stops at the first
    // other character, so "2.4GHz" yields 2.4.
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
    // Example: 2394 becomes 2400, and 2400 stays as it is.
    return value % 10 == 0 ? value : value / 10 * 10 + 10;
}

std::string megahertzText(int megahertz) {
    // From 1000 up the figure is divided by 1000 and shown with the #0.00 pattern in GHz; below
    // that it is a whole number in MHz.
    return megahertz >= 1000 ? formatNumber(megahertz / 1000.0, "#0.00") + " GHz"
                             : formatNumber(megahertz, "####0") + " MHz";
}

std::string readText(PlatformValues& values, std::string_view valueName) {
    const auto value =
        values.registryRead(RegistryRoot::LocalMachine, kCentralProcessorKey, valueName);
    // A failed registry read gives an empty text, which every caller here treats as absent.
    return value.isError() ? std::string() : value.asText();
}

std::string replaceIgnoringCase(std::string text, std::string_view wanted) {
    // Searching a freshly lowered copy each time keeps positions aligned with `text`, since ASCII
    // lowering keeps lengths. The search resumes at the erase point.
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

} // namespace

std::string cleanProcessorText(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    const auto cleaned =
        first == std::string_view::npos
            ? std::string()
            : std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
    // Only outer spaces are trimmed here; inner runs are collapsed later, and only for the name
    // value.
    return replaceIgnoringCase(replaceIgnoringCase(cleaned, "(r)"), "(tm)");
}

std::string registrySpeedText(PlatformValues& values) {
    const auto text = readText(values, kMegahertzValue);
    if (text.empty())
        return {};
    const double megahertz = roundHalfEven(leadingNumber(text));
    // A figure outside the 16-bit range gives no speed text.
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
    // A name that already mentions mhz or ghz, in any case, gets no speed appended.
    if (lower.find("mhz") != std::string::npos || lower.find("ghz") != std::string::npos)
        return cleaned;
    return cleaned + registrySpeedText(values);
}

std::string processorDescription(PlatformValues& values) {
    auto description = collapseSpaces(registryNameText(values, kProcessorNameValue));
    // The vendor fallback is not space-collapsed.
    if (description.empty())
        description = registryNameText(values, kVendorValue);
    return description.empty() ? "Unknown processor type" : description;
}

} // namespace korvane
