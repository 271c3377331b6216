#pragma once
// The records of the NTS key exchange (RFC 8915 section 4): the client's request and
// the reading of the server's answer, bounded in every size it accepts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvane {

inline constexpr std::uint16_t kNtsNextProtocolNtpV4 = 0;
inline constexpr std::uint16_t kAeadAesSivCmac256 = 15;
inline constexpr std::size_t kMaxKeRecordBody = 1024;
inline constexpr std::size_t kMaxKeResponse = 16 * 1024;
inline constexpr std::size_t kMaxNtsCookies = 8;

// Next Protocol NTPv4, AEAD_AES_SIV_CMAC_256, End of Message.
std::vector<std::uint8_t> buildKeRequest();

// What the server offered when the exchange succeeded.
struct KeOffer {
    std::vector<std::vector<std::uint8_t>> cookies;
    std::optional<std::string> ntpServer; // another host for the NTP half
    std::optional<std::uint16_t> ntpPort;
};

struct KeReading {
    std::optional<KeOffer> offer;
    std::string problem; // one phrase; empty when read
};

// Reads a whole answer, which must end with its End of Message record.
KeReading readKeResponse(std::span<const std::uint8_t> bytes);

// True once the bytes hold an End of Message record or break a rule (more than
// kMaxKeResponse bytes among them), so reading can stop. Safe on any thread.
bool keResponseComplete(std::span<const std::uint8_t> bytes);

} // namespace korvane
