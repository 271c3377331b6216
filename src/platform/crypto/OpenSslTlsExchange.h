#pragma once
// TLS 1.3 exchanges with OpenSSL, each on a short-lived thread of its own ("korvane-tls")
// with a time-out on every step and one on the whole, the result posted back to the
// event loop; exchanges at the same time run side by side and share one client context
// (platform/crypto/TlsClientContext), made with the first. Sending never raises
// SIGPIPE. Certificates are checked against the system's trust store (or SSL_CERT_FILE /
// SSL_CERT_DIR when set) and the host name or address, and their dates unless the
// request sets them aside.

#include "platform/Scheduler.h"
#include "platform/TlsExchange.h"
#include "platform/crypto/TlsClientContext.h"
#include "platform/linux/PostBack.h"

#include <memory>
#include <mutex>

namespace korvane {

class OpenSslTlsExchange : public TlsExchange {
public:
    // `scheduler` must accept posts from any thread.
    explicit OpenSslTlsExchange(Scheduler& scheduler);
    // Exchanges still running finish on their own; their results are dropped.
    ~OpenSslTlsExchange() override;

    void exchange(TlsExchangeRequest request, std::function<void(TlsExchangeResult)> done) override;

    // The exchange itself, blocking the calling thread for at most a few time-outs.
    static TlsExchangeResult run(const TlsClientContext& context,
                                 const TlsExchangeRequest& request);

private:
    std::shared_ptr<PostBack> postBack_;
    std::once_flag contextMade_;
    std::shared_ptr<const TlsClientContext> context_;
};

} // namespace korvane
