#pragma once
// The byte counters of the machine's network interfaces.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct InterfaceCounters {
    std::string name;
    std::uint64_t receivedBytes = 0;
    std::uint64_t sentBytes = 0;
    // The link speed the kernel reports, in bits per second; empty where it reports none.
    std::optional<std::uint64_t> linkBitsPerSecond;

    bool operator==(const InterfaceCounters&) const = default;
};

struct NetworkSample {
    std::int64_t monotonicNanoseconds = 0; // when the counters were read
    std::vector<InterfaceCounters> interfaces;
};

class NetworkCounters {
public:
    virtual ~NetworkCounters() = default;
    // The interfaces that are up, loopback, bridges and veth pairs left out; empty when
    // the kernel's table cannot be read.
    virtual std::optional<NetworkSample> read() = 0;
};

} // namespace korvane
