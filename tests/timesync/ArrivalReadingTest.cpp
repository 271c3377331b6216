#include "timesync/ArrivalReading.h"

#include "timesync/SntpServerPacket.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr std::uint64_t kNonce = 0x0102030405060708;

TEST(ArrivalReading, OnlyTheServersAnswerToTheRequestIsTheReply) {
    const UdpEndpoint server{"192.0.2.10", 123};
    const SntpPacket sound = test::sntpServerPacket(kNonce, 0xE57A180080000000);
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
