/*
 * Packs a socket tag into its seconds left, flags and position joined by tabs, and reads that text
 * back. Reading fails unless there are two tabs and three readable 32-bit integers.
 */
#include "timesync/SocketTag.h"

#include "core/Conversions.h"

namespace korvane {

std::string PackSocketTag(const SocketTag& tag) {
    // Flags pass through int32, so values above 0x7FFFFFFF print as negative; the cast back in
    // UnpackSocketTag restores the same bits.
    return std::to_string(tag.secondsLeft) + '\t' +
           std::to_string(static_cast<std::int32_t>(tag.flags)) + '\t' +
           std::to_string(tag.position);
}

std::optional<SocketTag> UnpackSocketTag(std::string_view text) {
    const auto first = text.find('\t');
    const auto second = first == std::string_view::npos ? first : text.find('\t', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto seconds = toInt32(text.substr(0, first));
    const auto flags = toInt32(text.substr(first + 1, second - first - 1));
    const auto position = toInt32(text.substr(second + 1));
    if (!seconds || !flags || !position)
        return std::nullopt;
    return SocketTag{*seconds, static_cast<RequestFlags>(*flags), *position};
}

} // namespace korvane
