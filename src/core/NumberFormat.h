#pragma once
// Numbers as text by picture pattern: "0" is a digit always shown, "#" a digit shown
// when significant, "," anywhere among the integer placeholders groups thousands,
// "." starts the fraction. Grouping is always "," and the decimal point always "."
// whatever the locale, so figures read the same on every desktop. Any other
// character of the pattern is copied as it stands.

#include <string>
#include <string_view>

namespace korvane {

// Examples: formatNumber(1234567, "###,##0") is "1,234,567"; formatNumber(7, "000") is
// "007"; formatNumber(2.4, "#0.00") is "2.40"; formatNumber(0, "##0") is "0".
std::string formatNumber(double value, std::string_view pattern);

} // namespace korvane
