#include "platform/linux/LoadedCrypto.h"

#include "support/FileText.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

bool cryptoLoaded() {
    return test::fileText("/proc/self/maps").find(kCryptoModule) != std::string::npos;
}

// The build puts the module one folder above the tests, where the program looks for it.
TEST(LoadedCrypto, TheModuleIsLoadedOnFirstUseAndServesTheParts) {
    LoadedSivCipher cipher;
    LoadedSignatureVerifier verifier;
    EXPECT_FALSE(cryptoLoaded()) << "nothing loads the module before it is needed";

    const std::vector<std::uint8_t> key(32, 7), nonce(16, 1), associated{1, 2, 3};
    const std::vector<std::uint8_t> plaintext{'t', 'i', 'm', 'e'};
    const auto sealed = cipher.seal(key, nonce, associated, plaintext);
    EXPECT_TRUE(cryptoLoaded());
    ASSERT_EQ(sealed.size(), plaintext.size() + 16);
    EXPECT_EQ(cipher.open(key, nonce, associated, sealed), plaintext);

    const SignatureVerdict verdict = verifier.verify("not a key", "not a signature", "data");
    EXPECT_FALSE(verdict.valid);
    EXPECT_FALSE(verdict.problem.empty());
}

} // namespace
} // namespace korvane
