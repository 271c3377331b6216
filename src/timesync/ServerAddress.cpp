#include "timesync/ServerAddress.h"

#include "core/Conversions.h"

#include <algorithm>

namespace korvane {

namespace {
std::optional<std::uint16_t> parsePort(std::string_view text) {
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int port = std::stoi(std::string(text));
    if (port < 1 || port > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

std::optional<ServerAddress> make(std::string_view host, std::optional<std::uint16_t> port) {
    if (host.empty() || !port)
        return std::nullopt;
    return ServerAddress{std::string(host), *port};
}
} // namespace

std::optional<ServerAddress> ParseServerAddress(std::string_view text) {
    text = trimBlanks(text);
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        const auto rest = text.substr(close + 1);
        if (rest.empty())
            return make(text.substr(1, close - 1), kSntpPort);
        if (rest.front() != ':')
            return std::nullopt;
        return make(text.substr(1, close - 1), parsePort(rest.substr(1)));
    }
    const auto colon = text.find(':');
    // More than one colon without brackets is a bare IPv6 address.
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos)
        return make(text, kSntpPort);
    return make(text.substr(0, colon), parsePort(text.substr(colon + 1)));
}

} // namespace korvane
