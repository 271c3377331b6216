#pragma once
// AEAD_AES_SIV_CMAC_256 through Nettle's siv-cmac, which (unlike OpenSSL 3.0's
// AES-SIV) also seals an empty plaintext, as every NTS request needs.

#include "platform/SivCipher.h"

namespace korvane {

class NettleSivCipher : public SivCipher {
public:
    std::vector<std::uint8_t> seal(std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t> nonce,
                                   std::span<const std::uint8_t> associated,
                                   std::span<const std::uint8_t> plaintext) override;
    std::optional<std::vector<std::uint8_t>>
    open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
         std::span<const std::uint8_t> associated,
         std::span<const std::uint8_t> ciphertext) override;
};

} // namespace korvane
