/*
 * Checks a detached minisign signature with libsodium in two steps. First the file's bytes are
 * hashed with BLAKE2b (crypto_generichash) at its largest output, and that hash is checked against
 * the Ed25519 signature on the signature text's second line. Then that signature, joined with the
 * trusted comment, is checked against the global signature on the fourth line. Both checks use the
 * one public key, whose key id must match the signature's; the first check that fails names the
 * problem.
 */
#include "platform/crypto/MinisignVerifier.h"

#include <sodium.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane {

namespace {

constexpr std::size_t kAlgorithmBytes = 2;
constexpr std::size_t kKeyIdBytes = 8;
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";

// Fails unless the whole text is standard base64 with no whitespace and decodes to exactly
// `expectedBytes`, so a line that is too short or too long is refused rather than cut.
std::optional<std::vector<unsigned char>> decodeBase64(std::string_view text,
                                                       std::size_t expectedBytes) {
    std::vector<unsigned char> bytes(expectedBytes);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size() || length != expectedBytes)
        return std::nullopt;
    return bytes;
}

// A '\r' before each '\n' is dropped so that CRLF files split alike, and a final newline adds no
// empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        // The last line may have no '\n', so npos becomes the text's size.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        result.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return result;
}

SignatureVerdict refused(std::string problem) {
    return SignatureVerdict{false, {}, std::move(problem)};
}

} // namespace

MinisignVerifier::MinisignVerifier() {
    // Must come before any other libsodium call; a repeated call returns 1, which passes.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
}

SignatureVerdict MinisignVerifier::verify(std::string_view publicKey, std::string_view signature,
                                          std::string_view data) const {
    // Laid out as two algorithm bytes "Ed", eight key-id bytes, then the Ed25519 public key.
    const auto key =
        decodeBase64(publicKey, kAlgorithmBytes + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES);
    if (!key || (*key)[0] != 'E' || (*key)[1] != 'd')
        return refused("the public key is not a minisign Ed25519 key");
    const unsigned char* keyId = key->data() + kAlgorithmBytes;
    const unsigned char* keyBytes = keyId + kKeyIdBytes;

    // Untrusted comment, keyed signature, trusted comment, global signature; any lines after these
    // are ignored.
    const auto text = lines(signature);
    if (text.size() < 4 || !text[0].starts_with(kUntrustedPrefix) ||
        !text[2].starts_with(kTrustedPrefix))
        return refused("the signature file is malformed");
    const auto keyedSignature =
        decodeBase64(text[1], kAlgorithmBytes + kKeyIdBytes + crypto_sign_BYTES);
    const auto global = decodeBase64(text[3], crypto_sign_BYTES);
    if (!keyedSignature || !global)
        return refused("the signature file is malformed");
    // "ED" marks the prehashed form, so a signature made over the raw file is refused.
    if ((*keyedSignature)[0] != 'E' || (*keyedSignature)[1] != 'D')
        return refused("only prehashed signatures are accepted");
    if (!std::equal(keyId, keyId + kKeyIdBytes, keyedSignature->data() + kAlgorithmBytes))
        return refused("signed with another key");

    std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, hash.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(data.data()),
                              data.size());
    crypto_generichash_final(&state, hash.data(), hash.size());
    const unsigned char* fileSignature = keyedSignature->data() + kAlgorithmBytes + kKeyIdBytes;
    if (crypto_sign_verify_detached(fileSignature, hash.data(), hash.size(), keyBytes) != 0)
        return refused("the signature does not match the file");

    const std::string_view comment = text[2].substr(kTrustedPrefix.size());
    // The global signature covers the file signature followed by the comment without its prefix,
    // so a comment cannot be moved onto another file's signature.
    std::vector<unsigned char> covered(fileSignature, fileSignature + crypto_sign_BYTES);
    covered.insert(covered.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(global->data(), covered.data(), covered.size(), keyBytes) != 0)
        return refused("the trusted comment is not signed");
    return SignatureVerdict{true, std::string(comment), {}};
}

} // namespace korvane
