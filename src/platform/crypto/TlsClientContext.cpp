#include "platform/crypto/TlsClientContext.h"

#include <cstdlib>
#include <openssl/err.h>
#include <openssl/ssl.h>

namespace korvane {

TlsClientContext::TlsClientContext() : context_(SSL_CTX_new(TLS_client_method())) {
    if (!context_ || !SSL_CTX_set_min_proto_version(context_, TLS1_3_VERSION) ||
        !SSL_CTX_set_default_verify_dir(context_)) {
        SSL_CTX_free(context_);
        context_ = nullptr;
        ERR_clear_error();
        return;
    }
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
    // A file that cannot be read trusts nothing more; the handshake then says so.
    const char* file = std::getenv(X509_get_default_cert_file_env());
    if (file && *file && !SSL_CTX_load_verify_file(context_, file))
        ERR_clear_error();
}

TlsClientContext::~TlsClientContext() {
    SSL_CTX_free(context_);
}

} // namespace korvane
