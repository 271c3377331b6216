/*
 * Maps SSL_get_error's verdict, the saved errno and the oldest queued OpenSSL error to a failure
 * kind and a sentence naming the step.
 */
#include "platform/crypto/TlsFailureWords.h"

#include <cerrno>
#include <cstring>
#include <openssl/err.h>
#include <openssl/ssl.h>

namespace korvane {

TlsFailure describeTlsFailure(int sslError, int savedErrno, const std::string& during,
                              const std::string& alpn) {
    using Failure = TlsExchangeResult::Failure;
    // Only the oldest queued error is read. The whole queue is then cleared so that it cannot
    // colour the next call on this thread.
    const unsigned long code = ERR_peek_error();
    ERR_clear_error();
    const TlsFailure closed{Failure::Tls, "the server closed the connection during " + during};
    if (sslError == SSL_ERROR_ZERO_RETURN)
        return closed;
    // Without an SSL-library error, only a syscall failure's errno adds anything. Zero, a reset or
    // a broken pipe all read as the server closing.
    if (code == 0 || ERR_GET_LIB(code) != ERR_LIB_SSL) {
        if (sslError != SSL_ERROR_SYSCALL)
            return {Failure::Tls, during + " failed"};
        if (savedErrno == 0 || savedErrno == ECONNRESET || savedErrno == EPIPE)
            return closed;
        return {Failure::Tls, during + " failed: " + std::strerror(savedErrno)};
    }
    const int reason = ERR_GET_REASON(code);
    switch (reason) {
    case SSL_R_UNEXPECTED_EOF_WHILE_READING:
        return closed;
    case SSL_R_TLSV1_ALERT_NO_APPLICATION_PROTOCOL:
        return {Failure::Protocol, "the server did not agree to " + alpn};
    case SSL_R_TLSV1_ALERT_PROTOCOL_VERSION:
    case SSL_R_UNSUPPORTED_PROTOCOL:
        return {Failure::Tls, "the server does not offer TLS 1.3"};
    case SSL_R_WRONG_VERSION_NUMBER:
    case SSL_R_PACKET_LENGTH_TOO_LONG:
        return {Failure::Tls, "the server does not answer in TLS"};
    case SSL_R_DECRYPTION_FAILED_OR_BAD_RECORD_MAC:
        return {Failure::Tls, "a record failed its integrity check during " + during};
    default:
        break;
    }
    // Reasons from the offset up are alerts the server sent. Subtracting the offset recovers the
    // alert's own code for its description.
    if (reason >= SSL_AD_REASON_OFFSET)
        return {Failure::Tls, "the server ended " + during + " with the alert \"" +
                                  SSL_alert_desc_string_long(reason - SSL_AD_REASON_OFFSET) + "\""};
    // Any other reason falls back to OpenSSL's own reason text, when it has one.
    const char* words = ERR_reason_error_string(code);
    return {Failure::Tls, during + " failed" + (words ? " (" + std::string(words) + ")" : "")};
}

} // namespace korvane
