/*
 * Checks measureReply, which turns an SNTP reply, its round trip and its monotonic arrival time
 * into the server's time at arrival and the computer clock's offset from it. Each case pairs a
 * reply from sntpServerPacket with a ClockReading taken at or after the arrival. The code must
 * therefore carry that reading back to the arrival along the monotonic clock. A second test
 * selects OffsetFormula::FourTimestamps, where the server's receive time and holding time count.
 */
#include "timesync/ReplyMeasurement.h"

#include "timesync/SntpServerPacket.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvane {
namespace {

constexpr std::uint64_t kNonce = 0x0102030405060708;
constexpr std::int64_t kSecond = 1'000'000'000;
// 2022-01-01 00:00:00 UTC in NTP seconds, and in Unix microseconds.
constexpr std::uint64_t kNtpSeconds = 3849984000;
// The subtraction is the NTP-to-Unix epoch gap in seconds, then scaled to microseconds.
constexpr std::int64_t kUnixMicroseconds = (3849984000 - kNtpToUnixSeconds) * 1'000'000;

// A sound reply to kNonce sent at 2022-01-01 00:00:00 UTC plus `fraction` of a second
// in units of 2^-32.
SntpPacket serverReply(std::uint32_t fraction = 0) {
    // Receive and transmit are both set to this value, so by default the server held the request
    // for no time.
    return test::sntpServerPacket(kNonce, kNtpSeconds << 32 | fraction);
}

// The computer's clock read `late` nanoseconds after a reply that arrived at monotonic
// 10 s, when its UTC clock read `arrivalMicroseconds`.
ClockReading readAfter(std::int64_t arrivalMicroseconds, std::int64_t late) {
    // UTC moves by late / 1000 µs and monotonic time by late ns together, so a late reading
    // differs from an exact one only in when it was taken.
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
    // Worked examples. A 40 ms round trip adds 20 ms to the server's transmit time, giving offset
    // 0.02 and serverClock milliseconds 20. A fraction of 0x40000000 is 0.25 s, so a computer 1 s
    // ahead gives 0.25 − 1 = −0.75 and milliseconds 250.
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
        EXPECT_EQ(measured.stratum, 1);
        // serverTime is stamped at the arrival's monotonic time, not at the later reading.
        EXPECT_EQ(measured.serverTime.monotonicNanoseconds, 10 * kSecond) << c.what;
        EXPECT_EQ(measured.serverClock.wMilliseconds, c.serverMilliseconds) << c.what;
        EXPECT_EQ(measured.serverTime.utcMicroseconds - c.computerMicroseconds,
                  std::llround(c.offsetSeconds * 1e6))
            << c.what;
    }
    SntpPacket kissed = serverReply();
    // Stratum 0 marks a kiss-o'-death. The refusal still reports the round trip it was given.
    kissed[1] = 0;
    const auto refused = measureReply(kissed, 12, 10 * kSecond, readAfter(kUnixMicroseconds, 0));
    ASSERT_TRUE(std::holds_alternative<ReplyRefused>(refused));
    EXPECT_EQ(std::get<ReplyRefused>(refused).fault, SntpFault::KissOfDeath);
    EXPECT_EQ(std::get<ReplyRefused>(refused).roundTripMs, 12);
}

// Agreement runs: theta = ((T2 - T1) + (T3 - T4)) / 2, delta = (T4 - T1) - (T3 - T2).
TEST(ReplyMeasurement, FourTimestampsCountTheServersReceiveTimeAndLeaveOutItsHoldingTime) {
    struct Case {
        const char* what;
        std::int64_t heldMicroseconds; // T3 - T2
        double roundTripMs;            // T4 - T1
        std::int64_t computerMicroseconds;
        double offsetSeconds;
        double delayMs;
    };
    // T3 is 2022-01-01 00:00:00 exactly in every case.
    const Case cases[] = {
        {"receive and transmit alike: as with half the round trip", 0, 40, kUnixMicroseconds, 0.02,
         40},
        {"a server that held the request 10 ms", 10'000, 40, kUnixMicroseconds, 0.015, 30},
        {"a computer 1.5 s behind", 0, 0, kUnixMicroseconds - 1'500'000, 1.5, 0},
        {"stamps that disagree: transmit 2 s after receive in a 40 ms round trip", 2'000'000, 40,
         kUnixMicroseconds, -0.98, -1960},
    };
    // Worked example for the 10 ms hold. T4 is the computer at arrival, T1 = T4 − 40 ms and T2 =
    // T3 − 10 ms. So theta = (30 ms + 0) / 2 = 15 ms and delta = 40 − 10 = 30 ms, which
    // roundTripMs reports. With a 2 s hold, delta comes out at −1960 ms and is passed through as
    // it is.
    for (const Case& c : cases) {
        SntpPacket packet = serverReply();
        // Converts T3 − T2 from microseconds to 2^-32 s units. The division floors, which is why
        // the checks below allow 1 µs.
        const std::uint64_t held = static_cast<std::uint64_t>(c.heldMicroseconds) * 4294967296 /
                                   1'000'000; // in units of 2^-32 s
        const std::uint64_t receive = (kNtpSeconds << 32) - held;
        for (int i = 0; i < 8; ++i)
            packet[32 + i] = static_cast<std::uint8_t>(receive >> (56 - 8 * i));
        const auto verdict =
            measureReply(packet, c.roundTripMs, 10 * kSecond, readAfter(c.computerMicroseconds, 0),
                         OffsetFormula::FourTimestamps);
        ASSERT_TRUE(std::holds_alternative<ReplyMeasurement>(verdict)) << c.what;
        const auto& measured = std::get<ReplyMeasurement>(verdict);
        EXPECT_NEAR(measured.offsetSeconds, c.offsetSeconds, 1e-6) << c.what;
        EXPECT_NEAR(measured.roundTripMs, c.delayMs, 1e-3) << c.what;
        EXPECT_NEAR(
            static_cast<double>(measured.serverTime.utcMicroseconds - c.computerMicroseconds),
            c.offsetSeconds * 1e6, 1)
            << c.what;
    }
}

} // namespace
} // namespace korvane
