#pragma once
// The texts and bar shares of the items measured in units rather than per cent.

#include "metrics/MetricFigures.h"
#include "platform/TemperatureSensor.h"

#include <cstdint>
#include <string>

namespace korvane {

// "512 B/s", "840 KB/s", "12.4 MB/s", "1.2 GB/s" (1 KB = 1024 bytes).
std::string rateText(double bytesPerSecond);
// "1.4 GB", "512 KB": a total of bytes.
std::string byteText(std::uint64_t bytes);
// "54 °C" (rounded to whole degrees).
std::string celsiusText(double celsius);
// The bar's share: 0 to the critical mark (else 100 °C), clamped to 0..100.
Figure temperaturePercent(const TemperatureReading& reading);

} // namespace korvane
