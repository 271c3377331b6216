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
    std::string host; // connected to, and the name the certificate must hold
    std::uint16_t port = 0;
    std::string alpn; // the one protocol offered; the server must choose it
    std::vector<std::uint8_t> message;
    // Whether the answer read so far is whole (or hopeless); called on any thread.
    std::function<bool(std::span<const std::uint8_t>)> answerComplete;
    std::size_t maxAnswerBytes = 0;
    int stepTimeoutMs = 0; // for each of connecting, the handshake, writing and reading
    std::string exporterLabel;
    std::vector<std::vector<std::uint8_t>> exporterContexts; // one key per context
    std::size_t exportedBytes = 0;
};

struct TlsExchangeResult {
    enum class Failure {
        None,
        Connection,  // name, connection or time-out
        Tls,         // handshake or protocol
        Certificate, // not trusted or not for the host
        Protocol,    // the server did not choose the ALPN protocol
    };
    Failure failure = Failure::None;
    std::string detail; // one phrase when it failed
    std::vector<std::uint8_t> answer;
    std::vector<std::vector<std::uint8_t>> exportedKeys;
};

class TlsExchange {
public:
    virtual ~TlsExchange() = default;
    // Later calls `done` from the event loop, unless this object is gone by then.
    virtual void exchange(TlsExchangeRequest request,
                          std::function<void(TlsExchangeResult)> done) = 0;
};

} // namespace korvane
