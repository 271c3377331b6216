/*
 * Seals and opens AEAD messages with AES-SIV-CMAC through Nettle. Each call sets up a fresh
 * context from the key, so no state is kept between calls. Both methods check the key length and
 * nonce size before anything reaches Nettle.
 */
#include "platform/crypto/NettleSivCipher.h"

#include <nettle/siv-cmac.h>

namespace korvane {

namespace {

// Nettle wants a whole key and a nonce of at least one byte; anything else is refused
// here instead of reaching its assertions.
bool usable(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce) {
    return key.size() == kSivKeyBytes && nonce.size() >= SIV_MIN_NONCE_SIZE;
}

} // namespace

std::vector<std::uint8_t> NettleSivCipher::seal(std::span<const std::uint8_t> key,
                                                std::span<const std::uint8_t> nonce,
                                                std::span<const std::uint8_t> associated,
                                                std::span<const std::uint8_t> plaintext) {
    // An unusable key or nonce gives an empty vector. A real seal never returns one, since even an
    // empty plaintext seals to the tag's bytes.
    if (!usable(key, nonce))
        return {};
    siv_cmac_aes128_ctx context;
    siv_cmac_aes128_set_key(&context, key.data());
    // The output is the plaintext's length plus SIV_DIGEST_SIZE for the tag, so an empty plaintext
    // gives a message that holds only the tag.
    std::vector<std::uint8_t> out(plaintext.size() + SIV_DIGEST_SIZE);
    siv_cmac_aes128_encrypt_message(&context, nonce.size(), nonce.data(), associated.size(),
                                    associated.data(), out.size(), out.data(), plaintext.data());
    return out;
}

std::optional<std::vector<std::uint8_t>>
NettleSivCipher::open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                      std::span<const std::uint8_t> associated,
                      std::span<const std::uint8_t> ciphertext) {
    // Anything shorter than the tag cannot be a sealed message, and the check also keeps the
    // subtraction below from wrapping.
    if (!usable(key, nonce) || ciphertext.size() < SIV_DIGEST_SIZE)
        return std::nullopt;
    siv_cmac_aes128_ctx context;
    siv_cmac_aes128_set_key(&context, key.data());
    std::vector<std::uint8_t> plaintext(ciphertext.size() - SIV_DIGEST_SIZE);
    // Nettle returns zero when the tag does not match the nonce, associated data and ciphertext.
    // The partly written plaintext is then dropped.
    if (!siv_cmac_aes128_decrypt_message(&context, nonce.size(), nonce.data(), associated.size(),
                                         associated.data(), plaintext.size(), plaintext.data(),
                                         ciphertext.data()))
        return std::nullopt;
    return plaintext;
}

} // namespace korvane
