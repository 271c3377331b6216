#pragma once
// Connected UDP sockets whose arrivals come through the event loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvane {

struct UdpEndpoint {
    std::string address; // numeric IPv4 or IPv6 text
    std::uint16_t port = 0;

    bool operator==(const UdpEndpoint&) const = default;
};

struct SocketError {
    int number = 0;
    std::string description;
};

// One datagram, or the error a receive reported (the peer's port closed, say).
struct UdpArrival {
    std::vector<std::uint8_t> bytes;
    UdpEndpoint sender;
    // When it was received, on the monotonic clock of Clock::monotonicNanoseconds, so
    // that time spent waiting in the event loop does not count as travel time.
    std::int64_t receivedAt = 0;
    std::optional<SocketError> error;
};

class UdpSocket {
public:
    virtual ~UdpSocket() = default;
    virtual bool send(std::span<const std::uint8_t> bytes, SocketError& error) = 0;
};

class UdpNetwork {
public:
    virtual ~UdpNetwork() = default;
    // A socket connected to `peer`; each arrival is handed to `onArrival` from the event
    // loop until the socket is destroyed. Null with `error` set when that fails.
    virtual std::unique_ptr<UdpSocket> connect(const UdpEndpoint& peer,
                                               std::function<void(UdpArrival)> onArrival,
                                               SocketError& error) = 0;
};

} // namespace korvane
