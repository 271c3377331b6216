#pragma once
// AEAD_AES_SIV_CMAC_256 (RFC 5297) as Network Time Security uses it: a 32-byte key, one
// associated-data item and a nonce.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace korvane {

inline constexpr std::size_t kSivKeyBytes = 32;
inline constexpr std::size_t kSivTagBytes = 16;

class SivCipher {
public:
    virtual ~SivCipher() = default;
    // The 16-byte synthetic IV followed by the encrypted plaintext.
    virtual std::vector<std::uint8_t> seal(std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> nonce,
                                           std::span<const std::uint8_t> associated,
                                           std::span<const std::uint8_t> plaintext) = 0;
    // The plaintext, or nothing when the ciphertext does not verify.
    virtual std::optional<std::vector<std::uint8_t>>
    open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
         std::span<const std::uint8_t> associated, std::span<const std::uint8_t> ciphertext) = 0;
};

} // namespace korvane
