#pragma once
// The NTS key exchange over TLS (RFC 8915 section 4): the exchange to ask for, and its
// result read into the keys and cookies that protect the NTP requests, or the step
// that failed. Plain input to outcome; the engine carries the exchange out.

#include "platform/TlsExchange.h"
#include "timesync/ServerAddress.h"
#include "timesync/SyncOutcome.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace korvane {

struct NtsKeys {
    std::vector<std::uint8_t> clientKey;
    std::vector<std::uint8_t> serverKey;
    std::vector<std::vector<std::uint8_t>> cookies;
    std::string ntpHost;    // named by the key exchange, else empty
    std::string ntpAddress; // where the requests go, once known
    std::uint16_t ntpPort = kSntpPort;
};

// With `server` at `addresses`, tried in turn, within `totalTimeoutMs`.
TlsExchangeRequest keyExchangeRequest(const ServerAddress& server,
                                      std::vector<std::string> addresses, int totalTimeoutMs);

std::variant<NtsKeys, KeyExchangeFailed> readKeyExchange(const TlsExchangeResult& result);

} // namespace korvane
