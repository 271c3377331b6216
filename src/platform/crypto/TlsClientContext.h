#pragma once
// The one TLS client context that every exchange of a program shares: TLS 1.3 only, the
// server's certificate checked. Certificates are looked up one at a time, when a
// handshake needs them, in the hashed folder of the system's trust store (or
// SSL_CERT_DIR); the system's bundle of every authority is never loaded whole, which
// would cost more than a plain time query. SSL_CERT_FILE, when set, is loaded as well.

#include <memory>

using SSL_CTX = struct ssl_ctx_st;

namespace korvane {

class TlsClientContext {
public:
    TlsClientContext();
    ~TlsClientContext();
    TlsClientContext(const TlsClientContext&) = delete;
    TlsClientContext& operator=(const TlsClientContext&) = delete;

    // Null when no context could be made. Safe to use from several threads at once.
    SSL_CTX* get() const { return context_; }

private:
    SSL_CTX* context_ = nullptr;
};

} // namespace korvane
