#pragma once
// Text-to-value conversions with the rules used for every stored or typed value:
// surrounding blanks are ignored, numbers use "." as the decimal point, integers
// round to the nearest with ties to even, and text that is no number or does not
// fit fails (an empty optional).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// Round to the nearest integer; a value exactly halfway goes to the even neighbour.
double roundHalfEven(double value);

std::optional<double> toDouble(std::string_view text);
std::optional<float> toSingle(std::string_view text);
std::optional<std::int16_t> toInt16(std::string_view text);
std::optional<std::int32_t> toInt32(std::string_view text);
// "True"/"False" in any letter case, or a number (0 is false, any other true).
std::optional<bool> toBool(std::string_view text);

std::string boolText(bool value); // "True" or "False"
// Shortest decimal text that reads back as the same single- or double-precision number.
std::string singleText(float value);
std::string shortestText(double value);

std::string_view trimBlanks(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string toLowerAscii(std::string_view text);
// The text with control characters written as "\x1b", for echoing what a user typed
// to a terminal.
std::string visibleText(std::string_view text);

} // namespace korvane
