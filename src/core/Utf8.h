#pragma once
// Well-formed UTF-8 for outside text (mount points may hold any byte but NUL) that goes
// into formats that require it.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// The length of the well-formed UTF-8 sequence at the start of `text` (no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text);
bool isUtf8(std::string_view text);
// `text` with every byte that is not part of well-formed UTF-8 replaced by U+FFFD.
std::string validUtf8(std::string_view text);

} // namespace korvane
