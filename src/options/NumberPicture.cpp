/*
 * Cleans typed text into a bare signed number and lays it into a picture pattern. In the pattern,
 * '0' and '#' are digit places, ',' groups digits, and an optional ';' starts a negative section.
 * formatPicture widens the pattern for long numbers, copies decimals left to right and integer
 * digits right to left, then blanks unused '#' places and commas left without digits.
 * leadingNumber reads a value from the start of a text, and maxTypedLength gives a field's typing
 * limit from its pattern.
 */
#include "options/NumberPicture.h"

#include "core/Conversions.h"

#include <algorithm>
#include <cctype>

namespace korvane {

namespace {
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool isPlace(char c) {
    return c == '0' || c == '#';
}

// Adds "#" places (grouped by three when the pattern groups) in front of the integer
// places until the number's integer digits all have one.
void widenForDigits(std::string& pattern, const std::string& number) {
    const auto patternPoint = pattern.find('.');
    const std::size_t integerEnd =
        patternPoint == std::string::npos ? pattern.size() : patternPoint;
    const auto first = pattern.find_first_of("0#,");
    if (first == std::string::npos || first >= integerEnd)
        return;
    std::size_t places = 0;
    for (std::size_t k = first; k < integerEnd; ++k)
        places += isPlace(pattern[k]);
    const bool grouped = pattern.find(',', first) < integerEnd;
    const std::size_t numberEnd = std::min(number.find('.'), number.size());
    const std::size_t digits = numberEnd - (number.starts_with('-') ? 1 : 0);
    // Example: "###,##0.00" has 6 places, and "1234567" has 7 digits, so "#," goes in front,
    // giving "#,###,##0.00" and finally "1,234,567.00".
    for (std::size_t place = places + 1; place <= digits; ++place)
        pattern.insert(first, grouped && place % 3 == 1 ? "#," : "#");
}
} // namespace

SanitisedNumber sanitiseNumber(std::string_view text, bool positiveOnly) {
    text = trimBlanks(text);
    SanitisedNumber number;
    bool seenPoint = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            number.text += c;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            number.text += c;
        } else if (i == 0 && (c == '-' || c == '(')) {
            number.text += '-';
        }
    }
    // With positiveOnly the sign is stripped instead of being flagged.
    if (leadingNumber(number.text) < 0) {
        if (positiveOnly)
            number.text.erase(0, 1);
        else
            number.negative = true;
    }
    return number;
}

double leadingNumber(std::string_view text) {
    text = trimBlanks(text);
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+'))
        ++end;
    std::size_t digits = 0;
    while (end < text.size() && isDigit(text[end]))
        ++end, ++digits;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && isDigit(text[end]))
            ++end, ++digits;
    }
    // A text with no digits, such as "-" or "abc", gives 0, as does a failed conversion.
    if (digits == 0)
        return 0;
    return toDouble(text.substr(0, end)).value_or(0);
}

std::string formatPicture(const SanitisedNumber& number, std::string_view format,
                          bool positiveOnly) {
    const auto split = format.find(';');
    std::string section(split == std::string_view::npos ? format
                        : number.negative               ? format.substr(split + 1)
                                                        : format.substr(0, split));
    // A minus is added only when the format has neither '(' nor '-' to mark negatives.
    if (!positiveOnly && number.negative && format.find_first_of("(-") == std::string_view::npos)
        section.insert(0, 1, '-');
    std::string p = section;
    std::string s = number.text;
    if (p.size() > 1 && p.back() == '.')
        p.pop_back();
    if (s.size() > 1 && s.back() == '.')
        s.pop_back();

    widenForDigits(p, s);
    const std::string templ = p;
    const auto pPoint = p.find('.');
    const auto sPoint = s.find('.');
    if (pPoint != std::string::npos && sPoint != std::string::npos)
        for (std::size_t i = pPoint + 1, j = sPoint + 1; i < p.size() && j < s.size(); ++i, ++j)
            p[i] = s[j];

    long i = static_cast<long>(pPoint == std::string::npos ? p.size() : pPoint) - 1;
    long j = static_cast<long>(sPoint == std::string::npos ? s.size() : sPoint) - 1;
    // Example: "###,##0.00" with "1234.5" becomes "##1,234.50"; the loop stops at the number's
    // sign.
    for (; i >= 0 && j >= 0 && s[j] != '-'; --i) {
        if (isPlace(p[i]))
            p[i] = s[j--];
    }

    // Zeros that fill '#' places ahead of the first significant digit become blanks, so "007"
    // shows as "7.00".
    for (std::size_t k = 0; k < p.size() && !(p[k] >= '1' && p[k] <= '9') && p[k] != '.'; ++k)
        if (p[k] == '0' && k < templ.size() && templ[k] == '#')
            p[k] = '#';
    for (std::size_t k = 0; k < p.size(); ++k) {
        // Commas after a blank go too: "5" gives "###,##5.00", then "5.00".
        const bool afterOpening = k == 0 || p[k - 1] == '-' || p[k - 1] == '(' || p[k - 1] == ' ';
        if ((p[k] == ',' && afterOpening) || p[k] == '#')
            p[k] = ' ';
    }
    p = std::string(trimBlanks(p));

    const char sign = p.find('(') != std::string::npos ? '(' : '-';
    const auto at = p.find(sign);
    // Closes the gap after the sign: "(     5.00)" becomes "(5.00)".
    if (at != std::string::npos && at + 1 < p.size() && p[at + 1] == ' ') {
        const auto rest = p.find_first_not_of(' ', at + 1);
        p = sign + (rest == std::string::npos ? std::string() : p.substr(rest));
    }
    return p;
}

int maxTypedLength(std::string_view format) {
    const auto split = format.find(';');
    if (split == std::string_view::npos)
        return static_cast<int>(format.size());
    const auto positive = format.substr(0, split);
    const auto negative = format.substr(split + 1);
    if (positive.size() >= negative.size())
        return static_cast<int>(positive.size());
    // For the default pattern, the positive section has 10 characters and the negative 11, less
    // its ')', so the limit is 10.
    return static_cast<int>(negative.size()) - (negative.ends_with(')') ? 1 : 0);
}

} // namespace korvane
