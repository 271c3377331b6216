#pragma once
// The cryptography of NTS, from the module korvane-nts.so (OpenSSL, Nettle), and of the
// update (its HTTPS fetches and its signature check), from korvane-update.so (libcurl,
// libsodium), each loaded the first time one of its parts is used. A module that cannot
// be loaded makes each use fail with the reason.

#include "platform/HttpClient.h"
#include "platform/Scheduler.h"
#include "platform/SignatureVerifier.h"
#include "platform/SivCipher.h"
#include "platform/TlsExchange.h"

#include <memory>
#include <string>

namespace korvane {

// The modules' file names.
inline constexpr const char* kNtsModule = "korvane-nts.so";
inline constexpr const char* kUpdateModule = "korvane-update.so";

class LoadedTlsExchange : public TlsExchange {
public:
    explicit LoadedTlsExchange(Scheduler& scheduler) : scheduler_(scheduler) {}
    void exchange(TlsExchangeRequest request, std::function<void(TlsExchangeResult)> done) override;

private:
    Scheduler& scheduler_;
    std::unique_ptr<TlsExchange> loaded_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LoadedHttpClient : public HttpClient {
public:
    explicit LoadedHttpClient(Scheduler& scheduler) : scheduler_(scheduler) {}
    std::unique_ptr<HttpTransfer> get(const std::string& url, std::uint64_t maxBodyBytes,
                                      HttpHandlers handlers) override;

private:
    Scheduler& scheduler_;
    std::unique_ptr<HttpClient> loaded_;
};

class LoadedSivCipher : public SivCipher {
public:
    std::vector<std::uint8_t> seal(std::span<const std::uint8_t> key,
                                   std::span<const std::uint8_t> nonce,
                                   std::span<const std::uint8_t> associated,
                                   std::span<const std::uint8_t> plaintext) override;
    std::optional<std::vector<std::uint8_t>>
    open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
         std::span<const std::uint8_t> associated,
         std::span<const std::uint8_t> ciphertext) override;

private:
    SivCipher* cipher();
    std::unique_ptr<SivCipher> loaded_;
};

class LoadedSignatureVerifier : public SignatureVerifier {
public:
    SignatureVerdict verify(std::string_view publicKey, std::string_view signature,
                            std::string_view data) const override;

private:
    mutable std::unique_ptr<SignatureVerifier> loaded_;
};

} // namespace korvane
