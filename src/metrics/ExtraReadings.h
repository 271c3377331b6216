#pragma once
// The figures of the items measured in units (network and disk throughput, the CPU's
// temperature) as one window takes them. A rate needs the reading before it, so each
// window keeps its own.

#include "metrics/DiskRate.h"
#include "metrics/MetricFigures.h"
#include "metrics/NetworkRate.h"
#include "metrics/SystemReadings.h"

#include <optional>
#include <string>

namespace korvane {

// The items measured in units, in the order they follow the drives.
enum ExtraItem : int {
    kNetworkReceived = 0,
    kNetworkSent = 1,
    kDiskRead = 2,
    kDiskWritten = 3,
    kCpuTemperature = 4,
};
inline constexpr int kExtraItemCount = 5;

// What one refresh reads.
struct ExtraNeeds {
    bool network = false;
    bool disks = false;
    bool temperature = false;
};

struct ExtraFigure {
    Figure percent;   // the bar; empty when the figure cannot be read
    std::string text; // "840 KB/s", "54 °C"; "n/a" when it cannot be read
    double value = 0; // bytes per second or °C
};

class ExtraReadings {
public:
    ExtraReadings(NetworkCounters& network, DiskCounters& disks, TemperatureSensor& temperature);
    explicit ExtraReadings(const SystemReadings& system)
        : ExtraReadings(system.network, system.diskCounters, system.temperature) {}

    // Reads the network and disk counters and the sensor, each when asked for.
    void refresh(ExtraNeeds needs);
    // `extra` is an ExtraItem.
    ExtraFigure figure(int extra) const;
    const std::optional<NetworkRates>& network() const { return rates_; }
    const std::optional<DiskRates>& disks() const { return diskRates_; }
    const std::optional<TemperatureReading>& temperature() const { return celsius_; }
    bool temperatureSensorPresent() { return sensor_.present(); }
    // Whether the network has been read before, so that a refresh gives its rates.
    bool networkPrimed() const { return rate_.primed(); }
    bool disksPrimed() const { return diskRate_.primed(); }

private:
    NetworkRate rate_;
    DiskRate diskRate_;
    TemperatureSensor& sensor_;
    std::optional<NetworkRates> rates_;
    std::optional<DiskRates> diskRates_;
    std::optional<TemperatureReading> celsius_;
};

} // namespace korvane
