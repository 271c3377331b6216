#include "core/Conversions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace korvane {

double roundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    // Ties go by the floor's parity: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, odd, so it
    // gives -2. NaN and infinities pass through unchanged.
    const double floorValue = std::floor(value);
    const double fraction = value - floorValue;
    if (fraction > 0.5)
        return floorValue + 1.0;
    if (fraction < 0.5)
        return floorValue;
    return std::fmod(floorValue, 2.0) == 0.0 ? floorValue : floorValue + 1.0;
}

std::string_view trimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<double> toDouble(std::string_view text) {
    text = trimBlanks(text);
    bool negative = false;
    // The sign is removed by hand because from_chars rejects a leading '+'; a second sign, as in
    // --5, then fails the digit test.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would take "inf" and "nan"; only digits and "." may start a number.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All of the text must be consumed and the value finite: 1.5x and text that overflows a double
    // both fail.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<float> toSingle(std::string_view text) {
    const auto value = toDouble(text);
    // A double beyond the float range, such as 1e39, fails instead of becoming an infinity.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*value);
}

namespace {
template <typename Int> std::optional<Int> toRoundedInteger(std::string_view text) {
    const auto value = toDouble(text);
    if (!value)
        return std::nullopt;
    // Rounding comes before the range check: for int16, 32767.4 gives 32767, but 32767.5 rounds to
    // the even 32768 and fails.
    const double rounded = roundHalfEven(*value);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}
} // namespace

std::optional<std::int16_t> toInt16(std::string_view text) {
    return toRoundedInteger<std::int16_t>(text);
}

std::optional<std::int32_t> toInt32(std::string_view text) {
    return toRoundedInteger<std::int32_t>(text);
}

std::optional<bool> toBool(std::string_view text) {
    const auto trimmed = trimBlanks(text);
    if (equalsIgnoreCase(trimmed, "true"))
        return true;
    if (equalsIgnoreCase(trimmed, "false"))
        return false;
    // Other text must be a number: 0.0 and -0 give false, 2 gives true.
    if (const auto number = toDouble(trimmed))
        return *number != 0.0;
    return std::nullopt;
}

std::string boolText(bool value) {
    return value ? "True" : "False";
}

namespace {
template <typename Number> std::string shortestForm(Number value) {
    char buffer[40];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // A failed conversion yields "0".
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}
} // namespace

std::string singleText(float value) {
    return shortestForm(value);
}
std::string shortestText(double value) {
    return shortestForm(value);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The size check comes first because this std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string toLowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string visibleText(std::string_view text) {
    std::string visible;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and 0x7f are escaped, ESC becoming \x1b; bytes from 0x80 pass
        // through, so UTF-8 text keeps its characters.
        if (byte >= 0x20 && byte != 0x7f) {
            visible += c;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        visible += escape;
    }
    return visible;
}

} // namespace korvane
