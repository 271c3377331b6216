/*
 * NetworkRate turns successive FakeNetworkCounters samples into byte rates and per cent figures.
 * Scenarios run readings in order, each after its elapsed time, and check the rate produced or its
 * absence.
 */
#include "metrics/NetworkRate.h"
#include "platform/fake/FakeSystemReadings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Sample timestamps count nanoseconds, so one second is 10^9.
constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::uint64_t k2To32 = std::uint64_t{1} << 32;
constexpr std::uint64_t kThreeQuartersOf2To64 = std::uint64_t{3} << 62;

// Builds one interface's counters. The speed, in bits per second, is optional.
InterfaceCounters link(const char* name, std::uint64_t received, std::uint64_t sent,
                       std::optional<std::uint64_t> bitsPerSecond = std::nullopt) {
    return {name, received, sent, bitsPerSecond};
}

struct Expected {
    double received, sent;
    Figure receivedPercent, sentPercent;
};

struct Reading {
    std::optional<std::vector<InterfaceCounters>> interfaces; // empty: unreadable
    std::optional<Expected> expected;
    // Used to advance the sample clock before this reading. A value of 0 gives two samples with
    // the same timestamp.
    std::int64_t elapsed = kSecond; // since the reading before
};

struct Scenario {
    const char* name;
    std::vector<Reading> readings;
};

// The received and sent per cent figures come from the summed link speed when every interface
// reports one, and otherwise from the highest rate seen so far. For example, 200,000,000 bit/s is
// 25,000,000 bytes/s, so 2,500,000 received gives 10 and 30,000,000 sent gives 100. Without full
// speeds, 2,000 after a highest of 4,000 gives 50. The 32-bit case wraps: 100 to reach 2^32 plus
// 50 gives 150. A sent counter beyond 32 bits that falls counts as reset, giving 0. An interface
// that returns contributes only from its second reading. A zero-time or unreadable reading gives
// no rate.
TEST(NetworkRate, SumsTheDeltasOfTheInterfacesInBothReadingsOverTheElapsedTime) {
    const Scenario scenarios[] = {
        {"the first reading has no rate; percent of the highest rate seen",
         {{{{link("eth0", 1000, 500)}}, std::nullopt},
          {{{link("eth0", 3048, 1524)}}, Expected{2048, 1024, 100, 100}},
          {{{link("eth0", 4072, 2548)}}, Expected{1024, 1024, 50, 100}},
          {{{link("eth0", 4072, 2548)}}, Expected{0, 0, 0, 0}}}},
        {"nothing has flowed yet",
         {{{{link("eth0", 7, 7)}}, std::nullopt}, {{{link("eth0", 7, 7)}}, Expected{0, 0, 0, 0}}}},
        {"divided by the elapsed time",
         {{{{link("eth0", 0, 0)}}, std::nullopt},
          {{{link("eth0", 3000, 1000)}}, Expected{1500, 500, 100, 100}, 2 * kSecond}}},
        {"a 32-bit counter wraps, a 64-bit one was reset",
         {{{{link("wlan0", k2To32 - 100, 2 * k2To32)}}, std::nullopt},
          {{{link("wlan0", 50, 10)}}, Expected{150, 0, 100, 0}}}},
        {"deltas whose sum passes 2^64 are not wrapped",
         {{{{link("eth0", 0, 0), link("eth1", 0, 0)}}, std::nullopt},
          {{{link("eth0", kThreeQuartersOf2To64, 0), link("eth1", kThreeQuartersOf2To64, 0)}},
           Expected{1.5 * 0x1p64, 0, 100, 0}}}},
        {"an interface that goes away and comes back counts from its second reading",
         {{{{link("eth0", 0, 0), link("wlan0", 0, 0)}}, std::nullopt},
          {{{link("eth0", 100, 100)}}, Expected{100, 100, 100, 100}},
          {{{link("eth0", 200, 200), link("wlan0", 5000, 5000)}}, Expected{100, 100, 100, 100}},
          {{{link("eth0", 300, 300), link("wlan0", 5400, 5100)}}, Expected{500, 200, 100, 100}}}},
        {"percent of the summed link speeds when every interface reports one",
         {{{{link("eth0", 0, 0, 100'000'000), link("eth1", 0, 0, 100'000'000)}}, std::nullopt},
          {{{link("eth0", 2'500'000, 0, 100'000'000), link("eth1", 0, 30'000'000, 100'000'000)}},
           Expected{2'500'000, 30'000'000, 10, 100}}}},
        {"one interface without a speed: percent of the highest rate seen",
         {{{{link("eth0", 0, 0, 100'000'000), link("wlan0", 0, 0)}}, std::nullopt},
          {{{link("eth0", 2'000, 0, 100'000'000), link("wlan0", 2'000, 1'000)}},
           Expected{4'000, 1'000, 100, 100}},
          {{{link("eth0", 3'000, 0, 100'000'000), link("wlan0", 3'000, 1'250)}},
           Expected{2'000, 250, 50, 25}}}},
        {"no time elapsed: no rate, and the newer reading is kept",
         {{{{link("eth0", 0, 0)}}, std::nullopt},
          {{{link("eth0", 1000, 1000)}}, std::nullopt, 0},
          {{{link("eth0", 1600, 1200)}}, Expected{600, 200, 100, 100}}}},
        {"unreadable counters start over",
         {{{{link("eth0", 0, 0)}}, std::nullopt},
          {std::nullopt, std::nullopt},
          {{{link("eth0", 5000, 5000)}}, std::nullopt},
          {{{link("eth0", 5100, 5300)}}, Expected{100, 300, 100, 100}}}},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        FakeNetworkCounters counters;
        NetworkRate rate(counters);
        // The clock starts at 5 s and moves forward by each reading's elapsed time before that
        // reading.
        std::int64_t now = 5 * kSecond;
        int index = 0;
        for (const auto& reading : scenario.readings) {
            SCOPED_TRACE(index++);
            now += reading.elapsed;
            // The sample is cleared first, so a reading without interfaces leaves the source
            // unreadable.
            counters.sample.reset();
            if (reading.interfaces)
                counters.sample = NetworkSample{now, *reading.interfaces};
            const auto rates = rate.sample();
            ASSERT_EQ(rates.has_value(), reading.expected.has_value());
            if (!rates)
                continue;
            EXPECT_DOUBLE_EQ(rates->receivedPerSecond, reading.expected->received);
            EXPECT_DOUBLE_EQ(rates->sentPerSecond, reading.expected->sent);
            EXPECT_EQ(rates->receivedPercent, reading.expected->receivedPercent);
            EXPECT_EQ(rates->sentPercent, reading.expected->sentPercent);
            // The rates report the interfaces of the current reading as given.
            EXPECT_EQ(rates->interfaces, *reading.interfaces);
        }
    }
}

} // namespace
} // namespace korvane
