#include "timesync/ReplyMeasurement.h"

#include "core/Conversions.h"

#include <cmath>

namespace korvane {

ClockReading readClock(const Clock& clock) {
    return {clock.utcNow(), clock.utcMicroseconds(), clock.monotonicNanoseconds()};
}

std::variant<ReplyRefused, ReplyMeasurement> measureReply(const SntpPacket& packet,
                                                          double roundTripMs,
                                                          std::int64_t receivedAt,
                                                          const ClockReading& now) {
    const SntpReply reply = ReadSntpReply(packet);
    if (const auto fault = SntpRejection(reply))
        return ReplyRefused{roundTripMs, reply, *fault};
    // The computer's time when the reply arrived.
    const std::int64_t arrivalMicroseconds =
        now.utcMicroseconds - (now.monotonicNanoseconds - receivedAt) / 1000;
    const NtpSeconds transmit =
        NtpTimestampSeconds(std::span<const std::uint8_t, 8>(packet.data() + 40, 8));
    // The server's time at arrival: its transmit time plus half the round trip, exact for
    // the difference and the clock, to the millisecond for the log.
    const auto serverMs = static_cast<std::int64_t>(
        roundHalfEven(static_cast<double>(transmit.milliseconds()) + roundTripMs / 2));
    const std::int64_t serverMicroseconds =
        (transmit.nanoseconds() + std::llround(roundTripMs * 500'000.0)) / 1000 -
        kNtpToUnixSeconds * 1'000'000;
    ReplyMeasurement measurement;
    measurement.stratum = reply.stratum;
    measurement.roundTripMs = roundTripMs;
    measurement.offsetSeconds = static_cast<double>(serverMicroseconds - arrivalMicroseconds) / 1e6;
    measurement.serverTime = {serverMicroseconds, receivedAt};
    measurement.serverClock = NtpMillisecondsToSystemTime(serverMs);
    measurement.computerTime = now.utc;
    return measurement;
}

} // namespace korvane
