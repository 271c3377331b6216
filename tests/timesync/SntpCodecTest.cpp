/*
 * Checks the SNTP encoding: the request buildSntpRequest sends, and how 64-bit NTP timestamps
 * become whole seconds, milliseconds and nanoseconds across the 2036 era turn. It also checks how
 * readSntpReply reads the header fields, and which faults sntpRejection finds, with the log line
 * syncLogLines gives each fault.
 */
#include "timesync/SntpCodec.h"
#include "timesync/SntpServerPacket.h"
#include "timesync/SyncLogText.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

NtpSeconds seconds(std::array<std::uint8_t, 8> bytes) {
    return NtpTimestampSeconds(bytes);
}

using test::sntpServerPacket;

TEST(SntpCodec, RequestIsAVersionThreeClientPacketCarryingTheNonce) {
    const SntpPacket request = buildSntpRequest(0x0102030405060708);
    // 27 is the first byte of a version-3 client packet. Everything up to the transmit timestamp
    // is zero, and the nonce fills bytes 40 to 47.
    EXPECT_EQ(request[0], 27);
    for (int i = 1; i < 40; ++i)
        EXPECT_EQ(request[i], 0) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(request[40 + i], i + 1);
    // The same number appears as the middle field of a packed socket tag.
    EXPECT_EQ(kSyncRunFlags, 66049u);
}

TEST(SntpCodec, TimestampsReadExactlyAndCrossTheEraOf2036) {
    struct Case {
        std::array<std::uint8_t, 8> bytes;
        std::int64_t whole;
        std::int64_t milliseconds;
    };
    // The top bit of the seconds picks the era: set stays in era 0, and clear moves to era 1, so
    // 0x00000001 reads as 2^32 + 1 = 4294967297. Fractions 0x10000000 and 0x30000000 are 1/16 and
    // 3/16 s, that is 62.5 and 187.5 ms, and a tie rounds to the even millisecond.
    const Case cases[] = {
        // 2022-01-01 00:00:00 and a half
        {{0xE5, 0x7A, 0x18, 0x00, 0x80, 0, 0, 0}, 3849984000, 3849984000500},
        // the last second of era 0, 2036-02-07 06:28:15
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, 4294967295, 4294967295000},
        // top bit clear: era 1, one second after the turn
        {{0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0}, 4294967297, 4294967297000},
        // fractions of exactly 62.5 and 187.5 ms round to the even millisecond
        {{0x80, 0, 0, 0, 0x10, 0, 0, 0}, 2147483648, 2147483648062},
        {{0x80, 0, 0, 0, 0x30, 0, 0, 0}, 2147483648, 2147483648188},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(seconds(c.bytes).whole, c.whole);
        EXPECT_EQ(seconds(c.bytes).milliseconds(), c.milliseconds);
    }
    // 0x40 in the first fraction byte is a quarter second, 250,000,000 ns.
    EXPECT_EQ(seconds({0xE5, 0x7A, 0x18, 0x00, 0x40, 0, 0, 0}).nanoseconds(), 3849984000'250000000);
    // Two seconds after era 0's last second of 06:28:15.
    EXPECT_EQ(FormatSystemTime(ntpMillisecondsToSystemTime(4294967297000)),
              "2036-02-07 06:28:17.000");
}

TEST(SntpCodec, ServerTimeOfThePublishedVectorKeepsItsMilliseconds) {
    const auto transmit = seconds({0xE5, 0x7A, 0x18, 0x00, 0x80, 0, 0, 0});
    // The transmit time's half second plus half of a 200 ms round trip gives .600.
    const SYSTEMTIME time = ntpMillisecondsToSystemTime(transmit.milliseconds() + 200 / 2);
    EXPECT_EQ(time.wYear, 2022);
    EXPECT_EQ(time.wHour, 0);
    EXPECT_EQ(time.wSecond, 0);
    EXPECT_EQ(time.wMilliseconds, 600);
    EXPECT_EQ(FormatSystemTime(time), "2022-01-01 00:00:00.600");
}

TEST(SntpCodec, ASoundReplyPassesAndItsFieldsRead) {
    SntpPacket packet = sntpServerPacket(42, 0xE57A180080000000);
    // Root delay 1.5 s and root dispersion 0.25 s + 2^-16 s, in 16.16 fixed point.
    const std::array<std::uint8_t, 8> distance{0x00, 0x01, 0x80, 0x00, 0x00, 0x00, 0x40, 0x01};
    // Bytes 4 to 7 hold the root delay and bytes 8 to 11 the root dispersion.
    std::copy(distance.begin(), distance.end(), packet.begin() + 4);
    const SntpReply reply = readSntpReply(packet);
    EXPECT_EQ(reply.version, 4);
    EXPECT_EQ(reply.mode, 4);
    EXPECT_EQ(reply.stratum, 1);
    EXPECT_EQ(reply.originate, 42u);
    EXPECT_DOUBLE_EQ(reply.rootDelaySeconds, 1.5);
    EXPECT_DOUBLE_EQ(reply.rootDispersionSeconds, 0.25 + 1 / 65536.0);
    EXPECT_EQ(sntpRejection(reply), std::nullopt);
}

// Each fault, and the line the log gives it.
TEST(SntpCodec, RejectsRepliesWhoseTimeMustNotBeUsed) {
    struct Case {
        const char* what;
        void (*spoil)(SntpPacket&);
        SntpFault fault;
        const char* line;
    };
    // Worked first bytes: 0x23 is mode 3, 0x04 is version 0, 0x2C is version 5 and 0xE4 is leap
    // indicator 3, each with version 4 server mode otherwise. The kiss-o'-death case also has leap
    // 3, yet it reports KissOfDeath, so a kiss outranks an unsynchronised clock.
    const Case cases[] = {
        {"client mode", [](SntpPacket& p) { p[0] = 0x23; }, SntpFault::NotServerMode,
         "Invalid reply - mode 3 is not a server reply"},
        {"version 0", [](SntpPacket& p) { p[0] = 0x04; }, SntpFault::UnsupportedVersion,
         "Invalid reply - unsupported protocol version 0"},
        {"version 5", [](SntpPacket& p) { p[0] = 0x2C; }, SntpFault::UnsupportedVersion,
         "Invalid reply - unsupported protocol version 5"},
        {"leap indicator 3", [](SntpPacket& p) { p[0] = 0xE4; }, SntpFault::Unsynchronised,
         "Server's clock is not synchronized (leap indicator 3)"},
        {"kiss-o'-death",
         [](SntpPacket& p) {
             p[0] = 0xE4;
             p[1] = 0;
             std::copy_n("RATE", 4, p.begin() + 12);
         },
         SntpFault::KissOfDeath, "Server refused the request - kiss code RATE"},
        {"stratum 16", [](SntpPacket& p) { p[1] = 16; }, SntpFault::BadStratum,
         "Invalid reply - stratum 16"},
        {"zero transmit", [](SntpPacket& p) { std::fill_n(p.begin() + 40, 8, 0); },
         SntpFault::NoTime, "Server returned invalid time (0)"},
        {"zero receive", [](SntpPacket& p) { std::fill_n(p.begin() + 32, 8, 0); },
         SntpFault::NoTime, "Server returned invalid time (0)"},
    };
    for (const auto& c : cases) {
        SntpPacket packet = sntpServerPacket(42, 0xE57A180080000000);
        c.spoil(packet);
        const SntpReply reply = readSntpReply(packet);
        EXPECT_EQ(sntpRejection(reply), c.fault) << c.what;
        // For a refused reply, the fault's line is the second log line.
        EXPECT_EQ(syncLogLines(SyncOutcome{ReplyRefused{0, reply, c.fault}})[1], c.line) << c.what;
    }
}

} // namespace
} // namespace korvane
