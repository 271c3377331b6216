#pragma once
// The figures of the items measured in units (network throughput, the CPU's
// temperature) as one window takes them. A rate needs the reading before it, so each
// window keeps its own.

#include "metrics/MetricFigures.h"
#include "metrics/NetworkRate.h"
#include "platform/TemperatureSensor.h"

#include <optional>
#include <string>

namespace korvane {

// The items measured in units, in the order they follow the drives.
enum ExtraItem : int {
    kNetworkReceived = 0,
    kNetworkSent = 1,
    kCpuTemperature = 2,
};
inline constexpr int kExtraItemCount = 3;

struct ExtraFigure {
    Figure percent;   // the bar; empty when the figure cannot be read
    std::string text; // "840 KB/s", "54 °C"; "n/a" when it cannot be read
    double value = 0; // bytes per second or °C
};

class ExtraReadings {
public:
    ExtraReadings(NetworkCounters& network, TemperatureSensor& temperature);

    // Reads the network counters and the sensor, each when asked for.
    void refresh(bool network, bool temperature);
    // `extra` is an ExtraItem.
    ExtraFigure figure(int extra) const;
    const std::optional<NetworkRates>& network() const { return rates_; }
    const std::optional<TemperatureReading>& temperature() const { return celsius_; }
    bool temperatureSensorPresent() { return sensor_.present(); }
    // Whether the network has been read before, so that a refresh gives its rates.
    bool networkPrimed() const { return rate_.primed(); }

private:
    NetworkRate rate_;
    TemperatureSensor& sensor_;
    std::optional<NetworkRates> rates_;
    std::optional<TemperatureReading> celsius_;
};

} // namespace korvane
