#pragma once
// What a synchronisation needs from outside: the event loop, the clocks, the directory,
// the network, the clock setter and, for Network Time Security, TLS and the cipher.

#include "platform/ClockSetter.h"
#include "platform/NameResolver.h"
#include "platform/Scheduler.h"
#include "platform/SivCipher.h"
#include "platform/TlsExchange.h"
#include "platform/UdpNetwork.h"
#include "timesync/TimeSync.h"

#include <cstdint>
#include <functional>

namespace korvane {

class KissMemory;

struct SyncEngineServices {
    Scheduler& scheduler;
    const Clock& clock;
    TimeSync& directory;
    NameResolver& resolver;
    UdpNetwork& network;
    ClockSetter& clockSetter;
    // Unpredictable 64-bit values that tie a reply to its request.
    std::function<std::uint64_t()> nonce;
    // Network Time Security; without them an "nts://" server is refused.
    TlsExchange* tls = nullptr;
    SivCipher* siv = nullptr;
    // What servers said of being asked, kept beyond one run; may be null.
    KissMemory* kisses = nullptr;
    // When this program was built (UTC microseconds): a computer's clock that reads
    // earlier is certainly wrong. 0 when unknown.
    std::int64_t builtAtUtcMicroseconds = 0;
};

} // namespace korvane
