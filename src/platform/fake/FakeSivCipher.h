#pragma once
// A stand-in for AES-SIV with the same shape: a 16-byte tag over key, nonce, associated
// data and plaintext, then the plaintext masked with the key. Not secure, but any
// changed byte or wrong key fails to open, which is what the logic's tests need.

#include "platform/SivCipher.h"

#include <algorithm>

namespace korvane {

class FakeSivCipher : public SivCipher {
public:
    std::vector<std::uint8_t> seal(std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t> nonce,
                                   std::span<const std::uint8_t> associated,
                                   std::span<const std::uint8_t> plaintext) override {
        std::vector<std::uint8_t> out = tag(key, nonce, associated, plaintext);
        for (std::size_t i = 0; i < plaintext.size(); ++i)
            out.push_back(plaintext[i] ^ key[i % key.size()]);
        return out;
    }

    std::optional<std::vector<std::uint8_t>>
    open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
         std::span<const std::uint8_t> associated,
         std::span<const std::uint8_t> ciphertext) override {
        if (ciphertext.size() < kSivTagBytes || key.empty())
            return std::nullopt;
        std::vector<std::uint8_t> plaintext;
        for (std::size_t i = kSivTagBytes; i < ciphertext.size(); ++i)
            plaintext.push_back(ciphertext[i] ^ key[(i - kSivTagBytes) % key.size()]);
        if (!std::ranges::equal(tag(key, nonce, associated, plaintext),
                                ciphertext.first(kSivTagBytes)))
            return std::nullopt;
        return plaintext;
    }

private:
    // Two FNV-1a sums over the parts, each part closed by its length.
    static std::vector<std::uint8_t> tag(std::span<const std::uint8_t> key,
                                         std::span<const std::uint8_t> nonce,
                                         std::span<const std::uint8_t> associated,
                                         std::span<const std::uint8_t> plaintext) {
        std::uint64_t sums[2] = {14695981039346656037ull, 1099511628211ull};
        for (const auto part : {key, nonce, associated, plaintext}) {
            for (auto& sum : sums) {
                for (const auto byte : part)
                    sum = (sum ^ byte) * 1099511628211ull;
                sum = (sum ^ part.size()) * 1099511628211ull;
            }
        }
        std::vector<std::uint8_t> out;
        for (const auto sum : sums)
            for (int i = 0; i < 8; ++i)
                out.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
        return out;
    }
};

} // namespace korvane
