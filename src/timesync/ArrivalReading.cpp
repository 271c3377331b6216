/*
 * Sorts one datagram for a waiting time request: a wrong sender is passed over first, then over
 * NTS the authenticated reading decides, else a plain SNTP packet must have the exact size; either
 * way it is a reply only when it echoes the request's nonce as its originate timestamp.
 */
#include "timesync/ArrivalReading.h"

#include "timesync/NtsPacket.h"

#include <algorithm>
#include <utility>

namespace korvane {

namespace {

ArrivalReading ignored(IgnoredDatagram why) {
    ArrivalReading reading;
    reading.ignored = why;
    return reading;
}

ArrivalReading reply(const SntpPacket& header, std::uint64_t nonce,
                     std::vector<std::vector<std::uint8_t>> cookies = {}) {
    // A reply echoing another timestamp, such as one answering an earlier request, is passed over
    // as Stale.
    if (readSntpReply(header).originate != nonce)
        return ignored(IgnoredDatagram::Stale);
    // The ignored field must hold some value; it means something only when the kind is Ignored.
    return {ArrivalReading::Kind::Reply, IgnoredDatagram::Stale, header, std::move(cookies)};
}

ArrivalReading readNts(const AwaitedReply& awaited, const UdpArrival& arrival) {
    NtsReplyReading reading =
        readNtsReply(arrival.bytes, awaited.uniqueId, awaited.serverKey, *awaited.cipher);
    switch (reading.outcome) {
    case NtsReplyReading::Outcome::NewKeys:
        // Read only when it echoes this request's Unique Identifier.
        return {ArrivalReading::Kind::NewKeys, IgnoredDatagram::Stale, {}, {}};
    case NtsReplyReading::Outcome::NotOurs:
    case NtsReplyReading::Outcome::Rejected:
        // Anyone on the path can send these; the authentic reply may still come.
        return ignored(IgnoredDatagram::Unauthenticated);
    case NtsReplyReading::Outcome::Authenticated:
        break;
    }
    return reply(reading.header, awaited.nonce, std::move(reading.cookies));
}

} // namespace

ArrivalReading readArrival(const AwaitedReply& awaited, const UdpArrival& arrival) {
    if (arrival.sender != awaited.server)
        return ignored(IgnoredDatagram::FromStranger);
    if (awaited.cipher)
        return readNts(awaited, arrival);
    // Checked before the copy, which fills the fixed-size packet from the datagram byte for byte.
    if (arrival.bytes.size() != kSntpPacketSize)
        return ignored(IgnoredDatagram::WrongSize);
    SntpPacket packet;
    std::copy(arrival.bytes.begin(), arrival.bytes.end(), packet.begin());
    return reply(packet, awaited.nonce);
}

} // namespace korvane
