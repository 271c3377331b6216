#pragma once
// The SNTP wire format: the request, the reading of a reply's fields and timestamps,
// and the checks a reply must pass before its time is used.

#include "platform/Clock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace korvane {

// Travels with every request: the protocol in the low byte and what to do with the reply.
using RequestFlags = std::uint32_t;
inline constexpr RequestFlags kProtocolSntp = 0x1;
inline constexpr RequestFlags kSetClockFlag = 0x200;
inline constexpr RequestFlags kRunFlag = 0x10000;
inline constexpr RequestFlags kSyncRunFlags = kRunFlag | kSetClockFlag | kProtocolSntp; // 66049
inline constexpr RequestFlags kQueryRunFlags = kRunFlag | kProtocolSntp;

inline constexpr std::size_t kSntpPacketSize = 48;
using SntpPacket = std::array<std::uint8_t, kSntpPacketSize>;

// Seconds from 1900-01-01 00:00:00 UTC to 1970-01-01 00:00:00 UTC.
inline constexpr std::int64_t kNtpToUnixSeconds = 2'208'988'800;

// An NTP timestamp as seconds since 1900-01-01 00:00:00 UTC, kept exact: whole seconds
// (with the era already applied) and the binary fraction in units of 2^-32 s.
struct NtpSeconds {
    std::int64_t whole = 0;
    std::uint32_t fraction = 0;

    // Rounded to the millisecond, a tie going to the even neighbour.
    std::int64_t milliseconds() const;
    std::int64_t nanoseconds() const;
};

// Reads 8 big-endian bytes. A seconds field with the top bit clear belongs to the next
// era (from 2036-02-07 on), so the result spans 1968 to 2104 without a jump.
NtpSeconds NtpTimestampSeconds(std::span<const std::uint8_t, 8> bytes);

// Version 3, client mode; the transmit timestamp carries `nonce`, which the reply must
// echo as its originate timestamp.
SntpPacket buildSntpRequest(std::uint64_t nonce);

struct SntpReply {
    int leapIndicator = 0;
    int version = 0;
    int mode = 0;
    int stratum = 0;
    // The server's own distance from its reference: the round trip and the dispersion
    // it adds up to, in seconds.
    double rootDelaySeconds = 0;
    double rootDispersionSeconds = 0;
    std::string referenceId; // the kiss code when stratum is 0
    std::uint64_t originate = 0;
    std::uint64_t receive = 0;
    std::uint64_t transmit = 0;
};
SntpReply readSntpReply(const SntpPacket& packet);

// Why a reply's time must not be used.
enum class SntpFault {
    NotServerMode,
    UnsupportedVersion,
    KissOfDeath,    // stratum 0: the server refused; its kiss code is the reference ID
    Unsynchronised, // leap indicator 3
    BadStratum,
    NoTime, // a receive or transmit timestamp of 0
};
// The first fault of the reply, or nothing when it is sound.
std::optional<SntpFault> sntpRejection(const SntpReply& reply);

// Milliseconds since 1900-01-01 00:00:00 UTC as calendar fields.
SYSTEMTIME ntpMillisecondsToSystemTime(std::int64_t milliseconds);

} // namespace korvane
