#pragma once
// A server's reply set against the computer's clock: the offset and the round trip, or
// the fault that forbids using its time. Plain input to outcome, without I/O.

#include "timesync/SyncOutcome.h"

#include <cstdint>
#include <variant>

namespace korvane {

// The computer's clock as read when the reply is handled.
struct ClockReading {
    SYSTEMTIME utc{};
    std::int64_t utcMicroseconds = 0;
    std::int64_t monotonicNanoseconds = 0;
};
ClockReading readClock(const Clock& clock);

enum class OffsetFormula {
    // The server's transmit time plus half the round trip, as the one-server run has it.
    HalfRoundTrip,
    // RFC 5905's four timestamps: the server's receive and transmit times both count,
    // and the round trip leaves out the time the server held the request.
    FourTimestamps,
};

// The reply's packet (over NTS its authenticated header) arrived at `receivedAt`
// (monotonic nanoseconds), `roundTripMs` after its request was sent.
std::variant<ReplyRefused, ReplyMeasurement>
measureReply(const SntpPacket& packet, double roundTripMs, std::int64_t receivedAt,
             const ClockReading& now, OffsetFormula formula = OffsetFormula::HalfRoundTrip);

} // namespace korvane
