#pragma once
// The processor's temperature, from the CPU package sensor or else the hottest thermal
// zone.

#include <optional>
#include <string>

namespace korvane {

struct TemperatureReading {
    std::string sensor; // "coretemp Package id 0", "thermal zone x86_pkg_temp"
    double celsius = 0;
    std::optional<double> high;     // the sensor's high mark, °C
    std::optional<double> critical; // the sensor's critical mark, °C

    bool operator==(const TemperatureReading&) const = default;
};

class TemperatureSensor {
public:
    virtual ~TemperatureSensor() = default;
    // Whether the machine has a sensor at all (looked up once).
    virtual bool present() = 0;
    // Empty when there is no sensor or it cannot be read now.
    virtual std::optional<TemperatureReading> read() = 0;
};

} // namespace korvane
