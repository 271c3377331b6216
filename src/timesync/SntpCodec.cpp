/*
 * Encodes the SNTP request and decodes replies: big-endian timestamps become exact seconds with
 * the era applied, and the root fields are read as 16.16 values. The reference ID is read as kiss
 * text, and the fault checks run in a fixed order. Fractions become milliseconds or nanoseconds
 * with rounding half to even.
 */
#include "timesync/SntpCodec.h"

#include "core/DateValue.h"

namespace korvane {

namespace {

constexpr std::int64_t kEraSeconds = std::int64_t{1} << 32;
constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// Reads 8 bytes big-endian; the caller must have 8 bytes available from the pointer.
std::uint64_t readBigEndian(const std::uint8_t* bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | bytes[i];
    return value;
}

void writeBigEndian(std::uint64_t value, std::uint8_t* bytes) {
    for (int i = 7; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
}

// A fraction of 2^-32 s scaled to `unitsPerSecond`, rounded with ties to even.
std::int64_t scaleFraction(std::uint32_t fraction, std::uint64_t unitsPerSecond) {
    // Both operands are 64-bit here. The high 32 bits of the product are whole units, and the low
    // 32 bits are the remainder.
    const std::uint64_t product = fraction * unitsPerSecond; // < 2^62 for ns
    std::uint64_t units = product >> 32;
    const std::uint64_t rest = product & 0xFFFFFFFFu;
    // Above half rounds up, and exactly half rounds up only when units is odd. With unitsPerSecond
    // 1, a fraction of 0x80000000 stays 0 and 0x80000001 becomes 1.
    if (rest > 0x80000000u || (rest == 0x80000000u && (units & 1)))
        ++units;
    return static_cast<std::int64_t>(units);
}

// The 16.16 fixed-point "short" format of the root delay and dispersion.
double shortSeconds(const std::uint8_t* bytes) {
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) << 24 |
                                static_cast<std::uint32_t>(bytes[1]) << 16 |
                                static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    // For example, 0x00018000 is 1.5 s.
    return value / 65536.0;
}

std::string kissCodeText(std::uint32_t id) {
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((id >> shift) & 0xFF);
        // A NUL ends the code early, so a shorter code carries no padding; unprintable bytes show
        // as ?.
        if (c == '\0')
            break;
        code += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return code;
}

} // namespace

std::int64_t NtpSeconds::milliseconds() const {
    return whole * 1000 + scaleFraction(fraction, 1000);
}

std::int64_t NtpSeconds::nanoseconds() const {
    return whole * 1'000'000'000 + scaleFraction(fraction, 1'000'000'000);
}

NtpSeconds NtpTimestampSeconds(std::span<const std::uint8_t, 8> bytes) {
    const std::uint64_t raw = readBigEndian(bytes.data());
    NtpSeconds seconds;
    seconds.whole = static_cast<std::int64_t>(raw >> 32);
    // A timestamp with the top bit clear is placed in the next era, so raw seconds 0 maps to 2^32
    // seconds after 1900.
    if ((raw >> 63) == 0)
        seconds.whole += kEraSeconds;
    seconds.fraction = static_cast<std::uint32_t>(raw);
    return seconds;
}

SntpPacket buildSntpRequest(std::uint64_t nonce) {
    SntpPacket packet{};
    packet[0] = 0x1B; // no leap warning, version 3, client
    writeBigEndian(nonce, packet.data() + 40);
    return packet;
}

SntpReply readSntpReply(const SntpPacket& packet) {
    SntpReply reply;
    reply.leapIndicator = packet[0] >> 6;
    reply.version = (packet[0] >> 3) & 0x7;
    reply.mode = packet[0] & 0x7;
    reply.stratum = packet[1];
    reply.rootDelaySeconds = shortSeconds(packet.data() + 4);
    reply.rootDispersionSeconds = shortSeconds(packet.data() + 8);
    // Reading 8 bytes from offset 8 and keeping the low 32 bits leaves bytes 12 to 15, the
    // reference ID.
    reply.referenceId = kissCodeText(static_cast<std::uint32_t>(readBigEndian(packet.data() + 8)));
    reply.originate = readBigEndian(packet.data() + 24);
    reply.receive = readBigEndian(packet.data() + 32);
    reply.transmit = readBigEndian(packet.data() + 40);
    return reply;
}

std::optional<SntpFault> sntpRejection(const SntpReply& reply) {
    if (reply.mode != 4)
        return SntpFault::NotServerMode;
    if (reply.version < 1 || reply.version > 4)
        return SntpFault::UnsupportedVersion;
    // A kiss-o'-death also carries leap indicator 3; its code says more.
    if (reply.stratum == 0)
        return SntpFault::KissOfDeath;
    if (reply.leapIndicator == 3)
        return SntpFault::Unsynchronised;
    if (reply.stratum > 15)
        return SntpFault::BadStratum;
    // A receive or transmit timestamp of zero gives no time to use.
    if (reply.transmit == 0 || reply.receive == 0)
        return SntpFault::NoTime;
    return std::nullopt;
}

SYSTEMTIME ntpMillisecondsToSystemTime(std::int64_t milliseconds) {
    // Whole days are added to 1 January 1900 through dateSerial, and the remainder becomes the
    // fraction of a day.
    const auto days = static_cast<int>(milliseconds / kMillisecondsPerDay);
    const auto timeOfDay = milliseconds % kMillisecondsPerDay;
    return toSystemTime(dateSerial(1900, 1, 1 + days) +
                        static_cast<double>(timeOfDay) / kMillisecondsPerDay);
}

} // namespace korvane
