#pragma once
// One synchronisation attempt without a window: pick the chosen server, resolve its
// name, send one SNTP request, wait up to five seconds, decode the reply and set the
// clock. An "nts://" server is first authenticated by a key exchange over TLS, whose
// keys and cookies then protect the request and the reply; they are kept for the
// later attempts of the same engine. Every attempt, name lookups included, ends within
// 15 seconds of its start (setting the clock aside), naming the step that ran out. A
// datagram that does not answer the request is logged and ignored while the wait goes
// on. What happens is told to a SyncListener; the synchronisation window and the
// console command each drive one engine.

#include "platform/ClockSetter.h"
#include "platform/NameResolver.h"
#include "platform/Scheduler.h"
#include "platform/SivCipher.h"
#include "platform/TlsExchange.h"
#include "platform/UdpNetwork.h"
#include "settings/Settings.h"
#include "timesync/ServerAddress.h"
#include "timesync/SntpCodec.h"
#include "timesync/TimeSync.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace korvane {

struct TimeSyncServices {
    Scheduler& scheduler;
    const Clock& clock;
    Settings& settings;
    TimeSync& directory;
    NameResolver& resolver;
    UdpNetwork& network;
    ClockSetter& clockSetter;
    // Unpredictable 64-bit values that tie a reply to its request.
    std::function<std::uint64_t()> nonce;
    // Told the host of each server asked to set the clock (the program's time zone
    // remembers it); may be empty.
    std::function<void(const std::string& host)> rememberSntpServer;
    // Network Time Security; without them an "nts://" server is refused.
    TlsExchange* tls = nullptr;
    SivCipher* siv = nullptr;
};

class SyncListener {
public:
    virtual ~SyncListener() = default;
    // A line of the run's log, trailing blanks removed.
    virtual void syncLogLine(const std::string& line) = 0;
    // No answer in time or no way to send; the advice is logged. The next attempt
    // should follow after `retryDelaySeconds`.
    virtual void syncFailed(int retryDelaySeconds) = 0;
    // An unresolvable name, a rejected reply, a clock that could not be set.
    virtual void syncEndedWithoutResult() = 0;
    // The server answered (and the clock was set when the run sets it).
    virtual void syncFinished() = 0;
};

class SyncEngine {
public:
    // Every request carries `runFlags` (kQueryRunFlags measures without setting).
    SyncEngine(TimeSyncServices services, RequestFlags runFlags, SyncListener& listener);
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
    struct NtsKeys;
    // What the attempt waits for now, named when the attempt runs out of time.
    struct Step {
        std::string name;  // in "NTS error (name): ..."
        std::string doing; // "looking up HOST"
        std::uint16_t port = 0;
        bool tcp = false;
    };

    void SendRequest(const std::shared_ptr<TimeServer>& record, RequestFlags flags);
    void AddLogLine(std::string_view text);
    void ShowFailure(std::uint16_t port, bool tcp = false);
    void EndWithoutResult();
    void Finish(bool recordSync);
    void StopTimers();
    void RunOutOfTime();
    int MillisecondsLeft() const;
    void StartNts(const std::shared_ptr<TimeServer>& record, RequestFlags flags);
    void KeyExchange(const std::shared_ptr<TimeServer>& record, RequestFlags flags);
    void ExchangeKeys(const std::shared_ptr<TimeServer>& record, RequestFlags flags,
                      std::vector<std::string> addresses);
    void OnKeyExchange(const std::shared_ptr<TimeServer>& record, RequestFlags flags,
                       const TlsExchangeResult& result);
    void SendNts(const std::shared_ptr<TimeServer>& record, RequestFlags flags);
    std::vector<std::uint8_t> BuildPacket(Request& request);
    void OnNtsArrival(Request& request, const UdpArrival& arrival, double roundTripMs);
    void NtsFailure(const std::string& step, const std::string& problem);
    void OnResolved(std::shared_ptr<TimeServer> record, RequestFlags flags, std::uint16_t port,
                    std::string hostAddress);
    void SendTo(const std::shared_ptr<TimeServer>& record, RequestFlags flags,
                const UdpEndpoint& server);
    void OnArrival(int requestId, UdpArrival arrival);
    // Logs a datagram that is not the reply once per kind, and the wait goes on.
    void Ignore(Request& request, unsigned kind, std::string_view line);
    void DecodeSntp(RequestFlags flags, const SntpPacket& packet, int position, double roundTripMs,
                    std::int64_t receivedAt);
    // Kept for the metrics of `--status --openmetrics`.
    void RecordMeasurement(double differenceSeconds);
    void OnClockSet(const ClockSetResult& result, double differenceSeconds);
    void UpdateServerRecord(int position, int stratum, double roundTripMs);
    void Release(int requestId);
    Request* Find(int requestId);
    void TimeOutTick();
    // Wraps a callback so that it does nothing once this engine or its attempt is gone.
    template <typename Arg>
    std::function<void(Arg)>
    Guarded(std::function<void(SyncEngine&, std::type_identity_t<Arg>)> work);

    TimeSyncServices services_;
    RequestFlags runFlags_;
    SyncListener& listener_;
    std::unique_ptr<Timer> timeOutTimer_;
    std::unique_ptr<Timer> deadlineTimer_;
    std::int64_t startedAt_ = 0; // monotonic nanoseconds
    Step step_;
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
