#pragma once
// The text rules of the numeric entry field: cleaning typed text down to a bare
// number, reading the leading number of a text, and showing a number through a
// picture pattern with an optional negative section ("###,##0.00;(##,###.00)").

#include <string>
#include <string_view>

namespace korvane {

struct SanitisedNumber {
    std::string text; // digits, at most one ".", and a leading "-" when negative
    bool negative = false;
};

// Keeps the digits and the first "."; a leading "-" or "(" becomes "-". With
// `positiveOnly` a negative number loses its sign.
SanitisedNumber sanitiseNumber(std::string_view text, bool positiveOnly);

// The number formed by the longest leading part of `text` that reads as a decimal
// number ("40%" reads 40, "1,234.50" reads 1, "(5)" and "" read 0).
double leadingNumber(std::string_view text);

// Shows a sanitised number through `format`. A number with more integer digits than
// the pattern has places gets further places in front, grouped like the pattern.
std::string formatPicture(const SanitisedNumber& number, std::string_view format,
                          bool positiveOnly);

// How many characters may be typed: the longer section's length, a closing ")" not counted.
int maxTypedLength(std::string_view format);

} // namespace korvane
