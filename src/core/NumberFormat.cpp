/*
 * Formats a number by reading its picture pattern into a literal prefix and suffix around one run
 * of placeholders, and counting from that run the integer digits to pad to, whether to group, and
 * the required and optional decimals. formatNumber prints the magnitude at the total decimal
 * count, drops optional trailing zeros, trims or pads leading zeros, groups thousands, and puts
 * the minus sign after the prefix unless the shown figure is all zeros. Only the first run of
 * placeholders counts; later placeholder characters fall into the suffix as literal text.
 */
#include "core/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace korvane {

namespace {

struct Picture {
    std::string prefix;
    std::string suffix;
    int minIntegerDigits = 0;
    bool grouping = false;
    int requiredDecimals = 0;
    int optionalDecimals = 0;
};

bool isPlaceholder(char c) {
    return c == '0' || c == '#' || c == ',' || c == '.';
}

Picture parsePicture(std::string_view pattern) {
    Picture picture;
    std::size_t first = 0;
    while (first < pattern.size() && !isPlaceholder(pattern[first]))
        picture.prefix += pattern[first++];
    std::size_t last = first;
    while (last < pattern.size() && isPlaceholder(pattern[last]))
        ++last;
    picture.suffix = std::string(pattern.substr(last));
    bool inFraction = false;
    for (std::size_t i = first; i < last; ++i) {
        const char c = pattern[i];
        if (c == '.') {
            inFraction = true;
        } else if (!inFraction) {
            if (c == '0')
                ++picture.minIntegerDigits;
            else if (c == ',')
                picture.grouping = true;
        } else if (c == '0') {
            // A "0" after "#"s makes those earlier optional decimals required too: for ".#0" the
            // "#" gives one optional, then the "0" makes two required and none optional.
            picture.requiredDecimals += 1 + picture.optionalDecimals;
            picture.optionalDecimals = 0;
        } else if (c == '#') {
            ++picture.optionalDecimals;
        }
    }
    return picture;
}

std::string groupThousands(const std::string& digits) {
    std::string grouped;
    const std::size_t count = digits.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A comma goes before each digit whose count of digits from there to the end is a multiple
        // of three: "1234567" becomes "1,234,567".
        if (i > 0 && (count - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

} // namespace

std::string formatNumber(double value, std::string_view pattern) {
    const Picture picture = parsePicture(pattern);
    const int decimals = picture.requiredDecimals + picture.optionalDecimals;
    char buffer[400];
    // Rounding happens here, at the full decimal count, on the magnitude alone; the sign is added
    // at the end.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    std::string text(buffer);

    std::string integerPart = text.substr(0, text.find('.'));
    std::string fraction = decimals > 0 ? text.substr(text.find('.') + 1) : std::string();
    // Trailing zeros go only down to the required count: 2.5 with "0.0#" prints "2.50", which
    // trims to "2.5".
    while (static_cast<int>(fraction.size()) > picture.requiredDecimals && !fraction.empty() &&
           fraction.back() == '0')
        fraction.pop_back();

    // Leading zeros beyond the pattern's "0" placeholders are not significant.
    while (integerPart.size() > 1 && integerPart.front() == '0' &&
           static_cast<int>(integerPart.size()) > picture.minIntegerDigits)
        integerPart.erase(0, 1);
    // With no "0" integer placeholder a zero integer part is left out: 0.5 with "#.00" gives
    // ".50".
    if (integerPart == "0" && picture.minIntegerDigits == 0)
        integerPart.clear();
    while (static_cast<int>(integerPart.size()) < picture.minIntegerDigits)
        integerPart.insert(0, 1, '0');
    if (picture.grouping)
        integerPart = groupThousands(integerPart);

    // Judged on the rounded text, so -0.001 with "0.00" prints "0.00" rather than "-0.00".
    const bool isZero = integerPart.find_first_not_of("0,") == std::string::npos &&
                        fraction.find_first_not_of('0') == std::string::npos;
    std::string result = picture.prefix;
    // The sign follows the prefix: -5 with "$0" gives "$-5".
    if (value < 0 && !isZero)
        result += '-';
    result += integerPart;
    if (!fraction.empty())
        result += "." + fraction;
    return result + picture.suffix;
}

} // namespace korvane
