/*
 * Checks NettleSivCipher's AES-SIV seal and open against RFC 5297, using OpenSSL's AES-128-SIV as
 * an independent reference. The reference is first shown to reproduce the RFC's published outputs.
 * The cipher under test must then give exactly what the reference gives for one associated-data
 * item followed by the nonce, and must open that output back to the plaintext. A second test
 * covers the empty plaintext, which the reference cannot seal, and shows that flipping a byte or
 * changing the key, nonce or associated data makes open fail.
 */
#include "platform/crypto/NettleSivCipher.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string_view>

namespace korvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns each pair of hex digits into one byte. The loop only runs while two characters remain, so
// a trailing odd digit is dropped: "abc" yields the single byte 0xab.
Bytes hex(std::string_view text) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return out;
}

// RFC 5297 through OpenSSL's AES-SIV, which takes any number of associated-data items
// (the nonce being the last) but no empty plaintext: the reference the vectors check.
Bytes referenceSeal(const Bytes& key, const std::vector<Bytes>& associated,
                    const Bytes& plaintext) {
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-SIV", nullptr);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    // The output is the 16-byte synthetic IV (the tag) followed by a ciphertext as long as the
    // plaintext. The ciphertext is written from offset 16, and the tag is copied into the front at
    // the end.
    Bytes out(16 + plaintext.size());
    int length = 0;
    EXPECT_EQ(EVP_EncryptInit_ex2(context, cipher, key.data(), nullptr, nullptr), 1);
    // Each associated-data item goes in its own update with a null output buffer, so each counts
    // as a separate SIV component. Order matters, which is why callers pass the nonce last.
    for (const Bytes& item : associated)
        EXPECT_EQ(EVP_EncryptUpdate(context, nullptr, &length, item.data(),
                                    static_cast<int>(item.size())),
                  1);
    EXPECT_EQ(EVP_EncryptUpdate(context, out.data() + 16, &length, plaintext.data(),
                                static_cast<int>(plaintext.size())),
              1);
    // Any final output goes right after the ciphertext, at the offset given by the length the
    // update reported.
    EXPECT_EQ(EVP_EncryptFinal_ex(context, out.data() + 16 + length, &length), 1);
    // The tag is read only after finalisation and put in the first 16 bytes. That is the layout
    // the cipher under test must return for the comparisons below to hold.
    EXPECT_EQ(EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, 16, out.data()), 1);
    EVP_CIPHER_CTX_free(context);
    EVP_CIPHER_free(cipher);
    return out;
}

// RFC 5297, appendix A.2 (nonce-based authenticated encryption).
const Bytes kKey = hex("7f7e7d7c7b7a79787776757473727170404142434445464748494a4b4c4d4e4f");
const Bytes kAd1 = hex("00112233445566778899aabbccddeeffdeaddadadeaddadaffeeddccbbaa9988"
                       "7766554433221100");
const Bytes kAd2 = hex("102030405060708090a0");
const Bytes kNonce = hex("09f911029d74e35bd84156c5635688c0");
const Bytes kPlaintext = hex("7468697320697320736f6d6520706c61696e7465787420746f20656e6372797074"
                             "207573696e67205349562d414553");

TEST(NettleSivCipher, MatchesTheRfc5297VectorsThroughTheReference) {
    // A.1, deterministic: one associated-data item and no nonce.
    EXPECT_EQ(referenceSeal(hex("fffefdfcfbfaf9f8f7f6f5f4f3f2f1f0f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff"),
                            {hex("101112131415161718191a1b1c1d1e1f2021222324252627")},
                            hex("112233445566778899aabbccddee")),
              hex("85632d07c6e8f37f950acd320a2ecc9340c02b9690c4dc04daef7f6afe5c"));
    // A.2 passes the nonce as the third and last item, after both associated-data items.
    EXPECT_EQ(referenceSeal(kKey, {kAd1, kAd2, kNonce}, kPlaintext),
              hex("7bdb6e3b432667eb06f4d14bff2fbd0fcb900f2fddbe404326601965c889bf17"
                  "dba77ceb094fa663b7a3f748ba8af829ea64ad544a272e9c485b62a3fd5c0d"));
    // NTS's shape, one item and the nonce, sealed alike by the cipher under test.
    NettleSivCipher cipher;
    // NTS gives one associated-data item and a separate nonce. seal must place the nonce as the
    // last SIV component, or its output would differ from the reference's.
    EXPECT_EQ(cipher.seal(kKey, kNonce, kAd1, kPlaintext),
              referenceSeal(kKey, {kAd1, kNonce}, kPlaintext));
    EXPECT_EQ(cipher.open(kKey, kNonce, kAd1, referenceSeal(kKey, {kAd1, kNonce}, kPlaintext)),
              kPlaintext);
}

TEST(NettleSivCipher, AnEmptyPlaintextIsSealedAndAnyChangeFailsToOpen) {
    NettleSivCipher cipher;
    // An empty plaintext seals to the tag alone, and that tag still depends on the associated
    // data, as the kAd2 comparison shows.
    const Bytes sealed = cipher.seal(kKey, kNonce, kAd1, {});
    ASSERT_EQ(sealed.size(), 16u);
    EXPECT_EQ(cipher.open(kKey, kNonce, kAd1, sealed), Bytes{});
    EXPECT_NE(sealed, cipher.seal(kKey, kNonce, kAd2, {}));

    const Bytes full = cipher.seal(kKey, kNonce, kAd1, kPlaintext);
    // Index 0 and 15 are the first and last tag bytes, 16 is the first ciphertext byte, and size -
    // 1 is the last. Flipping the top bit of any of them must make open return nothing.
    for (const std::size_t at :
         {std::size_t{0}, std::size_t{15}, std::size_t{16}, full.size() - 1}) {
        Bytes changed = full;
        changed[at] ^= 0x80;
        EXPECT_FALSE(cipher.open(kKey, kNonce, kAd1, changed)) << at;
    }
    EXPECT_FALSE(cipher.open(kKey, kNonce, kAd2, full));
    // kAd2 is passed in the nonce position here, so a changed nonce fails as well.
    EXPECT_FALSE(cipher.open(kKey, kAd2, kAd1, full));
    EXPECT_FALSE(cipher.open(Bytes(32, 0), kNonce, kAd1, full));
    // Fifteen bytes are shorter than a tag, so open has nothing to authenticate and yields
    // nothing.
    EXPECT_FALSE(cipher.open(kKey, kNonce, kAd1, Bytes(15, 0)));
    // A 16-byte key or an empty nonce makes seal return an empty vector instead of output.
    EXPECT_TRUE(cipher.seal(Bytes(16, 0), kNonce, kAd1, {}).empty()) << "a short key";
    EXPECT_TRUE(cipher.seal(kKey, {}, kAd1, {}).empty()) << "no nonce";
}

} // namespace
} // namespace korvane
