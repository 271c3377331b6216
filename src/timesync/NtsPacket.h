#pragma once
// NTP packets protected by Network Time Security (RFC 8915 section 5): the request's
// extension fields and the checks of a reply's.

#include "platform/SivCipher.h"
#include "timesync/SntpCodec.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvane {

inline constexpr std::size_t kNtsUniqueIdBytes = 32;
inline constexpr std::size_t kNtsNonceBytes = 16;
inline constexpr std::size_t kMaxNtsReply = 4096;

struct NtsRequestParts {
    std::span<const std::uint8_t> uniqueId;
    std::span<const std::uint8_t> cookie;
    int placeholders = 0; // asks for that many more cookies
    std::span<const std::uint8_t> clientKey;
    std::span<const std::uint8_t> nonce;
};

// The NTPv4 request whose transmit timestamp carries `nonce` (as BuildSntpRequest),
// followed by the Unique Identifier, the cookie, its placeholders and the Authenticator.
std::vector<std::uint8_t> buildNtsRequest(std::uint64_t nonce, const NtsRequestParts& parts,
                                          SivCipher& cipher);

struct NtsReplyReading {
    enum class Outcome {
        Authenticated,
        NotOurs,  // no Unique Identifier or another request's
        NewKeys,  // the server's NTS NAK kiss: it wants a new key exchange
        Rejected, // broken, unauthenticated or tampered
    };
    Outcome outcome = Outcome::Rejected;
    std::string problem; // one phrase unless authenticated
    SntpPacket header{};
    std::vector<std::vector<std::uint8_t>> cookies;
};

NtsReplyReading readNtsReply(std::span<const std::uint8_t> bytes,
                             std::span<const std::uint8_t> uniqueId,
                             std::span<const std::uint8_t> serverKey, SivCipher& cipher);

} // namespace korvane
