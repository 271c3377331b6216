/*
 * Checks and repairs UTF-8: utf8SequenceLength validates one sequence at the front of a view,
 * isUtf8 walks a whole view with it, and validUtf8 keeps each valid sequence and puts U+FFFD in
 * place of each byte that starts none.
 */
#include "core/Utf8.h"

namespace korvane {

std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The first byte is read without a size check, so the view must not be empty; both callers
    // below test that first.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf; // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // E0 and F0 raise the second byte's floor to reject overlong forms, ED caps it to exclude
        // surrogates, and F4 caps it to stay within U+10FFFF.
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    return length;
}

bool isUtf8(std::string_view text) {
    for (std::size_t length = 0; !text.empty(); text.remove_prefix(length))
        if ((length = utf8SequenceLength(text)) == 0)
            return false;
    return true;
}

std::string validUtf8(std::string_view text) {
    std::string valid;
    while (!text.empty()) {
        const std::size_t length = utf8SequenceLength(text);
        valid += length == 0 ? std::string_view("\xef\xbf\xbd") : text.substr(0, length);
        // A bad byte advances by one, so a truncated three-byte sequence followed by ASCII gives
        // one U+FFFD per stray byte and keeps the ASCII.
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return valid;
}

} // namespace korvane
