#pragma once
// A time server as the user writes it: "host", "host:port", an IPv6 address, or
// "[IPv6 address]:port". Without a port the server is asked on UDP port 123.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::uint16_t kSntpPort = 123;

struct ServerAddress {
    std::string host;
    std::uint16_t port = kSntpPort;

    bool operator==(const ServerAddress&) const = default;
};

// Nothing for an empty host, an unclosed bracket or a port outside 1 to 65535.
std::optional<ServerAddress> ParseServerAddress(std::string_view text);

} // namespace korvane
