#include "timesync/ReplyMeasurement.h"
#include "timesync/ArrivalReading.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvane {
namespace {

constexpr std::uint64_t kNonce = 0x0102030405060708;
constexpr std::int64_t kSecond = 1'000'000'000;
// 2022-01-01 00:00:00 UTC in NTP seconds, and in Unix microseconds.
constexpr std::uint64_t kNtpSeconds = 3849984000;
constexpr std::int64_t kUnixMicroseconds = (3849984000 - kNtpToUnixSeconds) * 1'000'000;

// A sound reply to kNonce whose receive and transmit time is 2022-01-01 00:00:00 plus
// `fraction` of a second in units of 2^-32.
SntpPacket serverReply(std::uint32_t fraction = 0) {
    SntpPacket packet{};
    packet[0] = 0x24;
    packet[1] = 2;
    const std::uint64_t transmit = kNtpSeconds << 32 | fraction;
    for (int i = 0; i < 8; ++i) {
        packet[24 + i] = static_cast<std::uint8_t>(kNonce >> (56 - 8 * i));
        packet[32 + i] = static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
        packet[40 + i] = static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
    }
    return packet;
}

// The computer's clock read `late` nanoseconds after a reply that arrived at monotonic
// 10 s, when its UTC clock read `arrivalMicroseconds`.
ClockReading readAfter(std::int64_t arrivalMicroseconds, std::int64_t late) {
    return {SYSTEMTIME{2022, 1, 6, 1, 0, 0, 0, 0}, arrivalMicroseconds + late / 1000,
            10 * kSecond + late};
}

TEST(ReplyMeasurement, TheOffsetIsTheServersTimeAtArrivalMinusTheComputersExactly) {
    struct Case {
        const char* what;
        std::uint32_t fraction;
        double roundTripMs;
        std::int64_t computerMicroseconds; // at the arrival
        std::int64_t late;                 // the event loop's delay before the reading
        double offsetSeconds;
        std::uint16_t serverMilliseconds;
    };
    const Case cases[] = {
        {"a computer 1.5 s behind", 0, 0, kUnixMicroseconds - 1'500'000, 0, 1.5, 0},
        {"half the round trip added", 0, 40, kUnixMicroseconds, 0, 0.02, 20},
        {"a late reading changes nothing", 0, 40, kUnixMicroseconds, 3 * kSecond, 0.02, 20},
        {"a computer ahead, the server's fraction kept to the microsecond", 0x40000000, 0,
         kUnixMicroseconds + 1'000'000, 0, -0.75, 250},
    };
    for (const Case& c : cases) {
        const auto verdict = measureReply(serverReply(c.fraction), c.roundTripMs, 10 * kSecond,
                                          readAfter(c.computerMicroseconds, c.late));
        ASSERT_TRUE(std::holds_alternative<ReplyMeasurement>(verdict)) << c.what;
        const auto& measured = std::get<ReplyMeasurement>(verdict);
        EXPECT_DOUBLE_EQ(measured.offsetSeconds, c.offsetSeconds) << c.what;
        EXPECT_DOUBLE_EQ(measured.roundTripMs, c.roundTripMs) << c.what;
        EXPECT_EQ(measured.stratum, 2);
        EXPECT_EQ(measured.serverTime.monotonicNanoseconds, 10 * kSecond) << c.what;
        EXPECT_EQ(measured.serverClock.wMilliseconds, c.serverMilliseconds) << c.what;
        EXPECT_EQ(measured.serverTime.utcMicroseconds - c.computerMicroseconds,
                  std::llround(c.offsetSeconds * 1e6))
            << c.what;
    }
    SntpPacket kissed = serverReply();
    kissed[1] = 0;
    const auto refused = measureReply(kissed, 12, 10 * kSecond, readAfter(kUnixMicroseconds, 0));
    ASSERT_TRUE(std::holds_alternative<ReplyRefused>(refused));
    EXPECT_EQ(std::get<ReplyRefused>(refused).fault, SntpFault::KissOfDeath);
    EXPECT_EQ(std::get<ReplyRefused>(refused).roundTripMs, 12);
}

TEST(ArrivalReading, OnlyTheServersAnswerToTheRequestIsTheReply) {
    const UdpEndpoint server{"192.0.2.10", 123};
    const SntpPacket sound = serverReply();
    const std::vector<std::uint8_t> bytes(sound.begin(), sound.end());
    std::vector<std::uint8_t> stale = bytes;
    stale[31] ^= 1;
    struct Case {
        const char* what;
        UdpArrival arrival;
        ArrivalReading::Kind kind;
        IgnoredDatagram ignored;
    };
    const Case cases[] = {
        {"the reply", {bytes, server, 0, {}}, ArrivalReading::Kind::Reply, IgnoredDatagram::Stale},
        {"from another address",
         {bytes, {"192.0.2.99", 123}, 0, {}},
         ArrivalReading::Kind::Ignored,
         IgnoredDatagram::FromStranger},
        {"from another port",
         {bytes, {"192.0.2.10", 124}, 0, {}},
         ArrivalReading::Kind::Ignored,
         IgnoredDatagram::FromStranger},
        {"47 bytes",
         {{bytes.begin(), bytes.end() - 1}, server, 0, {}},
         ArrivalReading::Kind::Ignored,
         IgnoredDatagram::WrongSize},
        {"another request's",
         {stale, server, 0, {}},
         ArrivalReading::Kind::Ignored,
         IgnoredDatagram::Stale},
    };
    AwaitedReply awaited;
    awaited.server = server;
    awaited.nonce = kNonce;
    for (const Case& c : cases) {
        const ArrivalReading reading = readArrival(awaited, c.arrival);
        EXPECT_EQ(reading.kind, c.kind) << c.what;
        if (reading.kind == ArrivalReading::Kind::Ignored)
            EXPECT_EQ(reading.ignored, c.ignored) << c.what;
        else
            EXPECT_EQ(reading.header, sound) << c.what;
    }
}

} // namespace
} // namespace korvane
