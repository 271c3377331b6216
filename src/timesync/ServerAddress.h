#pragma once
// A time server as the user writes it: "host", "host:port", an IPv6 address, or
// "[IPv6 address]:port". Without a port the server is asked on UDP port 123.
// "nts://" before any of these names a Network Time Security server, whose port is
// the key exchange's (TCP, 4460 by default).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::uint16_t kSntpPort = 123;
inline constexpr std::uint16_t kNtsKeyExchangePort = 4460;
inline constexpr std::string_view kNtsScheme = "nts://";

struct ServerAddress {
    std::string host;
    std::uint16_t port = kSntpPort;
    bool nts = false;

    bool operator==(const ServerAddress&) const = default;
};

// The address, or else why there is none: an empty host, an unclosed bracket, text
// after the bracket, a port that is no number or lies outside 1 to 65535.
struct ServerAddressReading {
    std::optional<ServerAddress> address;
    std::string problem; // one phrase, control characters made visible; empty when read
};
ServerAddressReading readServerAddress(std::string_view text);
// The address alone.
std::optional<ServerAddress> parseServerAddress(std::string_view text);

// A host name as an absolute name (with its closing dot), which is looked up as it
// stands, never with the system's search domains; an IP address as it is.
std::string fullyQualified(std::string_view host);

} // namespace korvane
