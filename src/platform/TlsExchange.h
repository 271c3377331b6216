#pragma once
// One request and answer over TLS 1.3 with a server whose certificate is checked
// against the system's trust store and the host name, then keys from the session's
// exporter. Runs off the event loop; the result comes back through it.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace korvane {

struct TlsExchangeRequest {
    std::string host;                   // the name the certificate must hold
    std::vector<std::string> addresses; // numeric addresses of `host`, tried in order
    std::uint16_t port = 0;
    std::string alpn; // the one protocol offered; the server must choose it
    std::vector<std::uint8_t> message;
    // Whether the answer read so far is whole (or hopeless); called on any thread.
    std::function<bool(std::span<const std::uint8_t>)> answerComplete;
    std::size_t maxAnswerBytes = 0; // one byte more ends the reading
    int stepTimeoutMs = 0;          // for each of connecting, the handshake, writing and reading
    int totalTimeoutMs = 0;         // for the whole exchange; 0 for none
    // Checks the certificate in every way but its dates, for a computer whose clock is
    // known to be wrong.
    bool ignoreCertificateDates = false;
    std::string exporterLabel;
    std::vector<std::vector<std::uint8_t>> exporterContexts; // one key per context
    std::size_t exportedBytes = 0;
};

struct TlsExchangeResult {
    enum class Failure {
        None,
        Connection,  // no address took the connection in time
        Tls,         // the handshake or the transfer: a close, an alert, a time-out
        Certificate, // not trusted or not for the host
        Protocol,    // the server did not choose the ALPN protocol
    };
    Failure failure = Failure::None;
    std::string detail; // one phrase in words when it failed
    // A Certificate failure found on the certificate's dates: not yet, or no longer, valid.
    bool certificateDates = false;
    std::vector<std::uint8_t> answer;
    std::vector<std::vector<std::uint8_t>> exportedKeys;
    std::string connectedAddress; // the one of `addresses` the exchange went to
};

class TlsExchange {
public:
    virtual ~TlsExchange() = default;
    // Later calls `done` from the event loop, unless this object is gone by then.
    virtual void exchange(TlsExchangeRequest request,
                          std::function<void(TlsExchangeResult)> done) = 0;
};

} // namespace korvane
