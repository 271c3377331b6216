#pragma once
// One synchronisation attempt without a window: pick the chosen server, resolve its
// name, send one SNTP request, wait up to five seconds, check the reply and set the
// clock. An "nts://" server is first authenticated by a key exchange over TLS, whose
// keys and cookies then protect the request and the reply; they are kept for the
// later attempts of the same engine. Every attempt, name lookups included, ends within
// 15 seconds of its start (setting the clock aside), naming the step that ran out. A
// datagram that does not answer the request is reported and passed over while the wait
// goes on. The engine carries out the I/O and reports what happens as values
// (timesync/SyncOutcome.h) to a SyncListener; it words nothing and keeps nothing. Its
// decisions are plain functions (readArrival, measureReply, readKeyExchange).

#include "platform/ClockSetter.h"
#include "platform/NameResolver.h"
#include "platform/Scheduler.h"
#include "platform/SivCipher.h"
#include "platform/TlsExchange.h"
#include "platform/UdpNetwork.h"
#include "timesync/ServerAddress.h"
#include "timesync/SntpCodec.h"
#include "timesync/SyncOutcome.h"
#include "timesync/TimeSync.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace korvane {

struct NtsKeys;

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
};

class SyncListener {
public:
    virtual ~SyncListener() = default;
    // A step on the way; the attempt goes on.
    virtual void syncProgress(const SyncProgress& progress) = 0;
    // The end of an attempt that was not stopped, told once.
    virtual void syncEnded(const SyncOutcome& outcome) = 0;
};

class SyncEngine {
public:
    // Every request carries `runFlags` (kQueryRunFlags measures without setting).
    SyncEngine(SyncEngineServices services, RequestFlags runFlags, SyncListener& listener);
    ~SyncEngine();
    SyncEngine(const SyncEngine&) = delete;
    SyncEngine& operator=(const SyncEngine&) = delete;

    // One attempt with the directory's chosen host; drops an attempt still running.
    void Start();
    // Drops the attempt still running: nothing more is told about it.
    void Stop();
    // The next failure waits the first retry delay again, as after an answer.
    void ResetRetryDelay() { consecutiveFailures_ = 0; }

    // The tag of every request still waiting for its reply.
    std::vector<std::string> SocketTags() const;

private:
    struct Request;

    void SendRequest(const std::shared_ptr<TimeServer>& record);
    void Report(const SyncProgress& progress);
    void End(const SyncOutcome& outcome);
    // 10 s after the first failure in a row, doubling with each further one.
    int NextRetryDelay();
    void StopTimers();
    void RunOutOfTime();
    int MillisecondsLeft() const;
    void StartNts(const std::shared_ptr<TimeServer>& record);
    void KeyExchange(const std::shared_ptr<TimeServer>& record);
    void ExchangeKeys(const std::shared_ptr<TimeServer>& record,
                      std::vector<std::string> addresses);
    void OnKeyExchange(const std::shared_ptr<TimeServer>& record, const TlsExchangeResult& result);
    void SendNts(const std::shared_ptr<TimeServer>& record);
    std::vector<std::uint8_t> BuildPacket(Request& request);
    void OnResolved(const std::shared_ptr<TimeServer>& record, std::uint16_t port,
                    std::string hostAddress);
    void SendTo(const std::shared_ptr<TimeServer>& record, const UdpEndpoint& server);
    void OnArrival(int requestId, const UdpArrival& arrival);
    // Reports a datagram that is not the reply once per kind, and the wait goes on.
    void Ignore(Request& request, IgnoredDatagram kind, const UdpArrival& arrival);
    void Measure(const SyncSource& source, const SntpPacket& header, double roundTripMs,
                 std::int64_t receivedAt);
    void Release(int requestId);
    Request* Find(int requestId);
    void TimeOutTick();
    // Wraps a callback so that it does nothing once this engine or its attempt is gone.
    template <typename Arg>
    std::function<void(Arg)>
    Guarded(std::function<void(SyncEngine&, std::type_identity_t<Arg>)> work);

    SyncEngineServices services_;
    RequestFlags runFlags_;
    SyncListener& listener_;
    std::unique_ptr<Timer> timeOutTimer_;
    std::unique_ptr<Timer> deadlineTimer_;
    std::int64_t startedAt_ = 0; // monotonic nanoseconds
    SyncWait wait_;              // what the attempt waits for now
    int consecutiveFailures_ = 0;
    int attempt_ = 0;
    int nextRequestId_ = 1;
    std::vector<std::unique_ptr<Request>> requests_;
    bool ntsAttempt_ = false;
    ServerAddress ntsServer_;          // the attempt's key-exchange server
    std::unique_ptr<NtsKeys> ntsKeys_; // of the latest key exchange with it
    bool newKeysAsked_ = false;        // the attempt's one new key exchange is used
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace korvane
