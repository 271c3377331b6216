#pragma once
// Why an OpenSSL call failed, in words for the log (the server's close, its alert, a
// record that fails its check) instead of OpenSSL's error codes. Reads and clears the
// calling thread's error queue.

#include "platform/TlsExchange.h"

#include <string>

namespace korvane {

struct TlsFailure {
    TlsExchangeResult::Failure failure = TlsExchangeResult::Failure::Tls;
    std::string detail;
};

// `sslError` is SSL_get_error's verdict on the call and `savedErrno` errno right after
// it; `during` names the step ("the handshake"), `alpn` the protocol asked for.
TlsFailure describeTlsFailure(int sslError, int savedErrno, const std::string& during,
                              const std::string& alpn);

} // namespace korvane
