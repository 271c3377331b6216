#pragma once
// What a datagram on a request's socket is to that request: its reply, the server's plea
// for new keys (NTS), or one to pass over while the wait goes on. Plain input to
// outcome, without I/O.

#include "platform/SivCipher.h"
#include "platform/UdpNetwork.h"
#include "timesync/SntpCodec.h"
#include "timesync/SyncOutcome.h"

#include <cstdint>
#include <span>
#include <vector>

namespace korvane {

// What the request waits for.
struct AwaitedReply {
    UdpEndpoint server;
    std::uint64_t nonce = 0; // the originate timestamp the reply must echo
    // Over NTS: the cipher, the request's Unique Identifier and the server's key.
    SivCipher* cipher = nullptr;
    std::span<const std::uint8_t> uniqueId;
    std::span<const std::uint8_t> serverKey;
};

struct ArrivalReading {
    enum class Kind { Reply, Ignored, NewKeys };
    Kind kind = Kind::Ignored;
    IgnoredDatagram ignored = IgnoredDatagram::Stale; // why, when ignored
    SntpPacket header{};                              // the reply's, over NTS authenticated
    std::vector<std::vector<std::uint8_t>> cookies;   // fresh ones from an NTS reply
};

// `arrival` carries a datagram, not an error.
ArrivalReading readArrival(const AwaitedReply& awaited, const UdpArrival& arrival);

} // namespace korvane
