/*
 * Checks that the two crypto modules are loaded lazily. Constructing LoadedSivCipher and
 * LoadedSignatureVerifier loads nothing, the first seal loads only kNtsModule, and the first
 * verify loads kUpdateModule. Loading is detected by finding the module name in the process's
 * memory map.
 */
#include "platform/linux/LoadedCrypto.h"

#include "support/FileText.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

bool loaded(const char* module) {
    // /proc/self/maps lists every file mapped into the process, so a loaded shared module's path
    // shows up there.
    return test::fileText("/proc/self/maps").find(module) != std::string::npos;
}

// The build puts the modules one folder above the tests, where the program looks for
// them.
TEST(LoadedCrypto, EachModuleIsLoadedOnFirstUseOfItsPartsAndServesThem) {
    LoadedSivCipher cipher;
    LoadedSignatureVerifier verifier;
    EXPECT_FALSE(loaded(kNtsModule)) << "nothing loads a module before it is needed";
    EXPECT_FALSE(loaded(kUpdateModule));

    const std::vector<std::uint8_t> key(32, 7), nonce(16, 1), associated{1, 2, 3};
    const std::vector<std::uint8_t> plaintext{'t', 'i', 'm', 'e'};
    const auto sealed = cipher.seal(key, nonce, associated, plaintext);
    EXPECT_TRUE(loaded(kNtsModule));
    EXPECT_FALSE(loaded(kUpdateModule));
    // Sealing adds exactly 16 bytes to the plaintext, and open with the same key, nonce and
    // associated data must restore it.
    ASSERT_EQ(sealed.size(), plaintext.size() + 16);
    EXPECT_EQ(cipher.open(key, nonce, associated, sealed), plaintext);

    // Unparseable key and signature still load the module and give an invalid verdict with a
    // reason, rather than failing some other way.
    const SignatureVerdict verdict = verifier.verify("not a key", "not a signature", "data");
    EXPECT_TRUE(loaded(kUpdateModule));
    EXPECT_FALSE(verdict.valid);
    EXPECT_FALSE(verdict.problem.empty());
}

} // namespace
} // namespace korvane
