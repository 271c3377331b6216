#pragma once
// The server's half of an authenticated NTP exchange, for the tests: a reply with the
// request's Unique Identifier and an Authenticator that seals fresh cookies.

#include "platform/SivCipher.h"

#include <cstdint>
#include <span>
#include <vector>

namespace korvane::test {

using Bytes = std::vector<std::uint8_t>;

inline void putField(Bytes& out, std::uint16_t type, std::span<const std::uint8_t> body) {
    const std::size_t padded = (body.size() + 3) / 4 * 4;
    out.push_back(static_cast<std::uint8_t>(type >> 8));
    out.push_back(static_cast<std::uint8_t>(type));
    out.push_back(static_cast<std::uint8_t>((4 + padded) >> 8));
    out.push_back(static_cast<std::uint8_t>(4 + padded));
    out.insert(out.end(), body.begin(), body.end());
    out.resize(out.size() + padded - body.size(), 0);
}

// The Unique Identifier the request carries (the first extension field's body).
inline Bytes requestUniqueId(const Bytes& request) {
    return Bytes(request.begin() + 52, request.begin() + 52 + 32);
}

inline Bytes ntsServerReply(const Bytes& header, const Bytes& uniqueId, const Bytes& serverKey,
                            const std::vector<Bytes>& cookies, SivCipher& cipher) {
    Bytes out = header;
    putField(out, 0x0104, uniqueId);
    Bytes plaintext;
    for (const Bytes& cookie : cookies)
        putField(plaintext, 0x0204, cookie);
    const Bytes nonce(16, 0x4E);
    const Bytes sealed = cipher.seal(serverKey, nonce, out, plaintext);
    Bytes body{0, 16, static_cast<std::uint8_t>(sealed.size() >> 8),
               static_cast<std::uint8_t>(sealed.size())};
    body.insert(body.end(), nonce.begin(), nonce.end());
    body.insert(body.end(), sealed.begin(), sealed.end());
    putField(out, 0x0404, body);
    return out;
}

} // namespace korvane::test
