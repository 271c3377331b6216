/*
 * Defers loading each cryptography module until one of its parts is first used, then forwards to a
 * part made by the module's exported factory. Each module is opened at most once per run through a
 * function-local static, and a failed load is remembered with its reason, which every later use
 * reports. Each Loaded class keeps its part once made; without it the TLS exchange and HTTP fetch
 * still answer through their callbacks, while the cipher and verifier return empty or failing
 * results.
 */
#include "platform/linux/LoadedCrypto.h"

#include "platform/linux/FailedHttpTransfer.h"
#include "platform/linux/ProgramFiles.h"

#include <dlfcn.h>

namespace korvane {

namespace {
// A module stays loaded for the rest of the run once any of its parts was needed.
struct CryptoModule {
    void* handle = nullptr;
    std::string problem;
};

CryptoModule load(const char* file) {
    CryptoModule loaded;
    const auto path = programFile(file);
    // RTLD_NOW resolves every symbol at load, so a module with unresolved symbols fails here
    // rather than mid-call; RTLD_LOCAL keeps its symbols out of lookups by modules loaded later.
    loaded.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded.handle) {
        const char* reason = ::dlerror();
        loaded.problem = "the cryptography module cannot be loaded (" +
                         std::string(reason ? reason : path.string()) + ")";
    }
    return loaded;
}

const CryptoModule& ntsModule() {
    // Initialised on the first call only, under the language's rule for local statics, so
    // concurrent first uses load the module once.
    static const CryptoModule module = load(kNtsModule);
    return module;
}

const CryptoModule& updateModule() {
    static const CryptoModule module = load(kUpdateModule);
    return module;
}

// Makes one part through `module`'s function `name`; null with `problem` set otherwise.
template <typename Part, typename... Arguments>
std::unique_ptr<Part> create(const CryptoModule& module, const char* name, std::string& problem,
                             Arguments... arguments) {
    if (!module.handle) {
        problem = module.problem;
        return nullptr;
    }
    using Factory = Part* (*)(Arguments...);
    const auto factory = reinterpret_cast<Factory>(::dlsym(module.handle, name));
    if (!factory) {
        problem = "the cryptography module has no " + std::string(name);
        return nullptr;
    }
    return std::unique_ptr<Part>(factory(arguments...));
}
} // namespace

void LoadedTlsExchange::exchange(TlsExchangeRequest request,
                                 std::function<void(TlsExchangeResult)> done) {
    std::string problem;
    // A failed creation leaves loaded_ null, so every call tries again and meets the same
    // remembered failure.
    if (!loaded_)
        loaded_ =
            create<TlsExchange>(ntsModule(), "korvaneCreateTlsExchange", problem, &scheduler_);
    if (loaded_) {
        loaded_->exchange(std::move(request), std::move(done));
        return;
    }
    // Answered from the event loop, as a real exchange is, and not once this is gone.
    scheduler_.post([alive = std::weak_ptr<bool>(alive_), done = std::move(done), problem] {
        if (!alive.lock())
            return;
        TlsExchangeResult result;
        result.failure = TlsExchangeResult::Failure::Tls;
        result.detail = problem;
        done(result);
    });
}

std::unique_ptr<HttpTransfer>
LoadedHttpClient::get(const std::string& url, std::uint64_t maxBodyBytes, HttpHandlers handlers) {
    std::string problem;
    if (!loaded_)
        loaded_ =
            create<HttpClient>(updateModule(), "korvaneCreateHttpClient", problem, &scheduler_);
    if (!loaded_)
        return failedHttpTransfer(scheduler_, std::move(handlers), problem);
    return loaded_->get(url, maxBodyBytes, std::move(handlers));
}

SivCipher* LoadedSivCipher::cipher() {
    std::string problem;
    // The reason is dropped here; callers see only a null cipher.
    if (!loaded_)
        loaded_ = create<SivCipher>(ntsModule(), "korvaneCreateSivCipher", problem);
    return loaded_.get();
}

// Without the module nothing is sealed, and nothing opens: the exchange is refused.
std::vector<std::uint8_t> LoadedSivCipher::seal(std::span<const std::uint8_t> key,
                                                std::span<const std::uint8_t> nonce,
                                                std::span<const std::uint8_t> associated,
                                                std::span<const std::uint8_t> plaintext) {
    SivCipher* real = cipher();
    return real ? real->seal(key, nonce, associated, plaintext) : std::vector<std::uint8_t>{};
}

std::optional<std::vector<std::uint8_t>>
LoadedSivCipher::open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                      std::span<const std::uint8_t> associated,
                      std::span<const std::uint8_t> ciphertext) {
    SivCipher* real = cipher();
    return real ? real->open(key, nonce, associated, ciphertext) : std::nullopt;
}

SignatureVerdict LoadedSignatureVerifier::verify(std::string_view publicKey,
                                                 std::string_view signature,
                                                 std::string_view data) const {
    std::string problem;
    if (!loaded_)
        loaded_ =
            create<SignatureVerifier>(updateModule(), "korvaneCreateSignatureVerifier", problem);
    // Without the part, the verdict is built with false and the reason.
    if (!loaded_)
        return SignatureVerdict{false, {}, problem};
    return loaded_->verify(publicKey, signature, data);
}

} // namespace korvane
