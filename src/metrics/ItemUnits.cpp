#include "metrics/ItemUnits.h"

#include "core/Conversions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace korvane {

namespace {
constexpr std::array<std::string_view, 5> kUnits{"B", "KB", "MB", "GB", "TB"};
constexpr double kStep = 1024.0;

// Whole numbers from 100 up and for bytes, one decimal below 100 for the larger units. A
// figure that rounds up to a full step moves on to the next unit ("1.0 MB", not "1024 KB").
std::string amountText(double bytes) {
    double scaled = bytes > 0 ? bytes : 0.0;
    std::size_t unit = 0;
    while (scaled >= kStep && unit + 1 < kUnits.size()) {
        scaled /= kStep;
        ++unit;
    }
    if (unit > 0) {
        const auto tenths = static_cast<long long>(roundHalfEven(scaled * 10));
        if (tenths < 1000)
            return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " +
                   std::string(kUnits[unit]);
    }
    const auto whole = static_cast<long long>(roundHalfEven(scaled));
    if (whole >= kStep && unit + 1 < kUnits.size())
        return "1.0 " + std::string(kUnits[unit + 1]);
    return std::to_string(whole) + " " + std::string(kUnits[unit]);
}
} // namespace

std::string rateText(double bytesPerSecond) {
    return amountText(bytesPerSecond) + "/s";
}

std::string byteText(std::uint64_t bytes) {
    return amountText(static_cast<double>(bytes));
}

std::string celsiusText(double celsius) {
    return std::to_string(static_cast<long long>(roundHalfEven(celsius))) + " \u00b0C";
}

Figure temperaturePercent(const TemperatureReading& reading) {
    const double full = reading.critical && *reading.critical > 0 ? *reading.critical : 100.0;
    return static_cast<std::int16_t>(
        std::clamp(roundHalfEven(reading.celsius / full * 100.0), 0.0, 100.0));
}

} // namespace korvane
