/*
 * Combines a parsed SNTP reply with a clock reading to find how far the server's time is from the
 * computer's. measureReply first refuses faulty replies, then works out the computer's UTC time at
 * the moment of arrival. One of two formulas then places the server's time at that same moment in
 * nanoseconds since 1900, and the difference becomes the offset, alongside a millisecond time for
 * display.
 */
#include "timesync/ReplyMeasurement.h"

#include "core/Conversions.h"

#include <cmath>

namespace korvane {

namespace {

constexpr std::int64_t kNanosecondsPerMicrosecond = 1000;

NtpSeconds timestampAt(const SntpPacket& packet, std::size_t offset) {
    return NtpTimestampSeconds(std::span<const std::uint8_t, 8>(packet.data() + offset, 8));
}

// The server's time at the arrival in nanoseconds since 1900, and the round trip.
struct ServerReading {
    std::int64_t atArrivalNs = 0;
    double roundTripMs = 0;
};

ServerReading halfRoundTrip(const SntpPacket& packet, double roundTripMs) {
    // Offset 40 is the transmit timestamp, and roundTripMs * 500,000 is half the round trip in
    // nanoseconds: a 40 ms round trip adds 20,000,000 ns.
    return {timestampAt(packet, 40).nanoseconds() + std::llround(roundTripMs * 500'000.0),
            roundTripMs};
}

// theta = ((T2 - T1) + (T3 - T4)) / 2 and delta = (T4 - T1) - (T3 - T2), with T4 the
// arrival and T1 one monotonic round trip before it.
ServerReading fourTimestamps(const SntpPacket& packet, double roundTripMs, std::int64_t arrivalNs) {
    const std::int64_t roundTripNs = std::llround(roundTripMs * 1e6);
    const std::int64_t received = timestampAt(packet, 32).nanoseconds();
    const std::int64_t transmitted = timestampAt(packet, 40).nanoseconds();
    // T1 is rebuilt from the arrival and the monotonic round trip rather than read from the
    // packet.
    const std::int64_t sentNs = arrivalNs - roundTripNs;
    const std::int64_t offsetNs = ((received - sentNs) + (transmitted - arrivalNs)) / 2;
    // The round trip leaves out the server's holding time: 30 ms measured, with 2 ms between
    // receive and transmit, gives 28 ms.
    return {arrivalNs + offsetNs,
            static_cast<double>(roundTripNs - (transmitted - received)) / 1e6};
}

} // namespace

ClockReading readClock(const Clock& clock) {
    return {clock.utcNow(), clock.utcMicroseconds(), clock.monotonicNanoseconds()};
}

std::variant<ReplyRefused, ReplyMeasurement>
measureReply(const SntpPacket& packet, double roundTripMs, std::int64_t receivedAt,
             const ClockReading& now, OffsetFormula formula) {
    const SntpReply reply = readSntpReply(packet);
    if (const auto fault = sntpRejection(reply))
        return ReplyRefused{roundTripMs, reply, *fault};
    // The computer's time when the reply arrived.
    const std::int64_t arrivalMicroseconds =
        now.utcMicroseconds - (now.monotonicNanoseconds - receivedAt) / kNanosecondsPerMicrosecond;
    // The monotonic time since receipt is taken off the UTC reading, so 2,500,000 ns elapsed moves
    // it back 2,500 µs. The result is then moved from the Unix epoch to the 1900 NTP epoch and
    // into nanoseconds, to match the packet's timestamps.
    const std::int64_t arrivalNs =
        (arrivalMicroseconds + kNtpToUnixSeconds * 1'000'000) * kNanosecondsPerMicrosecond;
    const ServerReading server = formula == OffsetFormula::FourTimestamps
                                     ? fourTimestamps(packet, roundTripMs, arrivalNs)
                                     : halfRoundTrip(packet, roundTripMs);
    // Exact for the difference and the clock, to the millisecond for the log.
    const std::int64_t serverMicroseconds =
        server.atArrivalNs / kNanosecondsPerMicrosecond - kNtpToUnixSeconds * 1'000'000;
    // The logged time is rounded to the millisecond with ties to even. For the half round trip it
    // starts from the transmit timestamp in milliseconds, not from the nanosecond result.
    const auto serverMs =
        formula == OffsetFormula::FourTimestamps
            ? static_cast<std::int64_t>(
                  roundHalfEven(static_cast<double>(server.atArrivalNs) / 1e6))
            : static_cast<std::int64_t>(roundHalfEven(
                  static_cast<double>(timestampAt(packet, 40).milliseconds()) + roundTripMs / 2));
    ReplyMeasurement measurement;
    measurement.stratum = reply.stratum;
    measurement.leapIndicator = reply.leapIndicator;
    measurement.rootDelaySeconds = reply.rootDelaySeconds;
    measurement.rootDispersionSeconds = reply.rootDispersionSeconds;
    measurement.roundTripMs = server.roundTripMs;
    // Positive when the server is ahead of the computer.
    measurement.offsetSeconds = static_cast<double>(serverMicroseconds - arrivalMicroseconds) / 1e6;
    measurement.serverTime = {serverMicroseconds, receivedAt};
    measurement.serverClock = ntpMillisecondsToSystemTime(serverMs);
    measurement.computerTime = now.utc;
    return measurement;
}

} // namespace korvane
