/*
 * Turns a server address into the TLS exchange that NTS key establishment needs, then turns that
 * exchange's result into keys, cookies and an NTP destination, or into a failure naming the step.
 * keyExchangeRequest fills in the ALPN, the record request, the completion test and two exporter
 * contexts. readKeyExchange expects the exporter to have returned one key per context, in that
 * order, with the client's first.
 */
#include "timesync/NtsKeyExchange.h"

#include "platform/SivCipher.h"
#include "timesync/NtsKeRecords.h"

#include <utility>

namespace korvane {

namespace {

// Passed as the per-step timeout, while the caller's totalTimeoutMs still bounds the whole
// exchange.
constexpr int kStepMs = 5000;
constexpr std::string_view kAlpn = "ntske/1";
constexpr std::string_view kExporterLabel = "EXPORTER-network-time-security";

// The exporter's context: NTPv4, the AEAD algorithm, then 0 for the client's key and 1
// for the server's.
std::vector<std::uint8_t> exporterContext(std::uint8_t direction) {
    // Five bytes: the protocol ID 0 as two big-endian bytes, the AEAD ID 15 as two more, then the
    // direction byte.
    return {0, kNtsNextProtocolNtpV4, 0, kAeadAesSivCmac256, direction};
}

// Connection and certificate failures keep their own step, a protocol failure is put on the key
// exchange, and any other kind falls to TLS.
SyncStep failedStep(TlsExchangeResult::Failure failure) {
    switch (failure) {
    case TlsExchangeResult::Failure::Connection:
        return SyncStep::Connection;
    case TlsExchangeResult::Failure::Certificate:
        return SyncStep::Certificate;
    case TlsExchangeResult::Failure::Protocol:
        return SyncStep::KeyExchange;
    default:
        return SyncStep::Tls;
    }
}

} // namespace

TlsExchangeRequest keyExchangeRequest(const ServerAddress& server,
                                      std::vector<std::string> addresses, int totalTimeoutMs) {
    TlsExchangeRequest request;
    request.host = server.host;
    request.addresses = std::move(addresses);
    request.port = server.port;
    request.alpn = kAlpn;
    request.message = buildKeRequest();
    // This lets the transport stop reading once End of Message has arrived or a size rule is
    // broken.
    request.answerComplete = keResponseComplete;
    request.maxAnswerBytes = kMaxKeResponse;
    request.stepTimeoutMs = kStepMs;
    request.totalTimeoutMs = totalTimeoutMs;
    request.exporterLabel = kExporterLabel;
    request.exporterContexts = {exporterContext(0), exporterContext(1)};
    request.exportedBytes = kSivKeyBytes;
    return request;
}

std::variant<NtsKeys, KeyExchangeFailed> readKeyExchange(const TlsExchangeResult& result) {
    if (result.failure != TlsExchangeResult::Failure::None)
        return KeyExchangeFailed{failedStep(result.failure), result.detail,
                                 result.certificateDates};
    KeReading reading = readKeResponse(result.answer);
    if (!reading.offer)
        return KeyExchangeFailed{SyncStep::KeyExchange, reading.problem};
    // Both keys must be present and of the SIV key size. Index 0 came from context 0, so it is the
    // client's key.
    if (result.exportedKeys.size() != 2 || result.exportedKeys[0].size() != kSivKeyBytes ||
        result.exportedKeys[1].size() != kSivKeyBytes)
        return KeyExchangeFailed{SyncStep::KeyExchange, "no keys from the TLS session"};
    // A server named by the key exchange is asked with NTS like the one named by the
    // user, never without it; without one, the address the key exchange reached is.
    const auto& named = reading.offer->ntpServer;
    // When the key exchange names a server, ntpAddress stays empty; otherwise the address already
    // connected to is reused. A missing port falls back to 123.
    return NtsKeys{result.exportedKeys[0],
                   result.exportedKeys[1],
                   std::move(reading.offer->cookies),
                   named.value_or(""),
                   named ? "" : result.connectedAddress,
                   reading.offer->ntpPort.value_or(kSntpPort)};
}

} // namespace korvane
