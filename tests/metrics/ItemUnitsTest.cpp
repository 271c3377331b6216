/*
 * Tests for the text helpers: rates and byte counts in binary units, Celsius text, and a
 * temperature as a per cent figure.
 */
#include "metrics/ItemUnits.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr double kKilo = 1024.0;
constexpr double kMega = kKilo * kKilo;
constexpr double kGiga = kMega * kKilo;

// Below 100 in the current unit the value shows one decimal, and from 100 up it shows a whole
// number. Rounding is half to even, and negative rates show as 0. A value that rounds to a full
// 1024 moves to the next unit: 1023.6 B/s rounds to 1024, which is shown as "1.0 KB/s". Likewise
// 99.96 KB/s rounds to 100.0 and is shown whole, as "100 KB/s".
TEST(RateText, WholeFromOneHundredUpOneDecimalBelowAndTheNextUnitAtAFullStep) {
    const std::pair<double, const char*> cases[] = {
        {0, "0 B/s"},
        {-3, "0 B/s"},
        {512, "512 B/s"},
        {1023.4, "1023 B/s"},
        {1023.6, "1.0 KB/s"}, // rounds to a full step of 1024
        {1280, "1.2 KB/s"},   // 1.25: half to even
        {1792, "1.8 KB/s"},   // 1.75
        {99.94 * kKilo, "99.9 KB/s"},
        {99.96 * kKilo, "100 KB/s"},
        {100.5 * kKilo, "100 KB/s"},
        {840 * kKilo, "840 KB/s"},
        {1023.7 * kKilo, "1.0 MB/s"},
        {12.4 * kMega, "12.4 MB/s"},
        {1.2 * kGiga, "1.2 GB/s"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(rateText(bytes), text) << bytes;
}

// Terabytes are the last unit, so 2000 TB stays in TB instead of moving on. 1,503,238,554 bytes is
// just over 1.4 GiB, which gives "1.4 GB".
TEST(ByteText, FollowsTheRateRuleUpToTerabytes) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 B"},
        {1536, "1.5 KB"},
        {1'503'238'554, "1.4 GB"},
        {5ull << 40, "5.0 TB"},
        {2000ull << 40, "2000 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(byteText(bytes), text) << bytes;
}

// 54.5 goes down to 54 and 55.5 up to 56, as half to even requires, and -0.3 shows as "0", not
// "-0".
TEST(CelsiusText, RoundsToWholeDegreesHalfToEven) {
    const std::pair<double, const char*> cases[] = {
        {54.4, "54 \u00b0C"}, {54.5, "54 \u00b0C"}, {55.5, "56 \u00b0C"},
        {-5.2, "-5 \u00b0C"}, {-0.3, "0 \u00b0C"},
    };
    for (const auto& [celsius, text] : cases)
        EXPECT_EQ(celsiusText(celsius), text) << celsius;
}

// The per cent is taken of the critical mark when that mark is above 0, and otherwise of 100
// degrees. Results are limited to 0 to 100, so 95 against a critical 90 gives 100. A critical mark
// of 0 falls back to 100 degrees, so 40 gives 40.
TEST(TemperaturePercent, SharesOfTheCriticalMarkElseOfOneHundredDegrees) {
    struct Case {
        double celsius;
        std::optional<double> critical;
        Figure percent;
    };
    const Case cases[] = {
        {50, std::nullopt, 50},
        {45, 90.0, 50},
        {62.5, std::nullopt, 62},
        {120, std::nullopt, 100},
        {95, 90.0, 100},
        {-10, std::nullopt, 0},
        {40, 0.0, 40},
    };
    for (const auto& c : cases) {
        TemperatureReading reading;
        reading.celsius = c.celsius;
        reading.critical = c.critical;
        EXPECT_EQ(temperaturePercent(reading), c.percent) << c.celsius;
    }
}

} // namespace
} // namespace korvane
