#pragma once
// Network throughput between two readings of the interface counters: bytes per second
// received and sent, summed over the interfaces, and each as a share of the links'
// speed (else of the highest rate seen since this sampler began).

#include "metrics/MetricFigures.h"
#include "platform/NetworkCounters.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct NetworkRates {
    double receivedPerSecond = 0;
    double sentPerSecond = 0;
    Figure receivedPercent;
    Figure sentPercent;
    // The interfaces of the latest reading, with their totals.
    std::vector<InterfaceCounters> interfaces;
};

class NetworkRate {
public:
    explicit NetworkRate(NetworkCounters& counters);
    // Reads the counters; the rate since the previous reading. Empty at the first
    // reading and when the counters cannot be read (the next reading starts over).
    std::optional<NetworkRates> sample();
    // Whether the next sample can give a rate.
    bool primed() const { return previous_.has_value(); }

private:
    NetworkCounters& counters_;
    std::optional<NetworkSample> previous_;
    double highestReceived_ = 0;
    double highestSent_ = 0;
};

} // namespace korvane
