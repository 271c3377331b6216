#pragma once
// One time server's part of an attempt: resolve its name, for an "nts://" server
// exchange keys over TLS (keys and cookies are kept for its later queries), send one
// request, wait up to five seconds for the reply, passing over what does not answer
// it, and measure the reply against the computer's clock. It reports the steps on the
// way and ends with Answered (the clock untouched) or why there is no time. The whole
// attempt's time limit is the engine's.

#include "timesync/ReplyMeasurement.h"
#include "timesync/ServerAddress.h"
#include "timesync/SyncEngineServices.h"
#include "timesync/SyncOutcome.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace korvane {

struct NtsKeys;

class SourceQuery {
public:
    struct Events {
        std::function<void(const SyncProgress&)> progress;
        // Told once per start, unless stopped first.
        std::function<void(const SyncOutcome&)> ended;
    };
    struct Options {
        OffsetFormula formula = OffsetFormula::HalfRoundTrip;
        bool ignoreCertificateDates = false;
        // What the whole attempt has left, for the key exchange's own limit.
        std::function<int()> millisecondsLeft;
    };

    // `server` as written, `position` its record in the directory (-1 outside it).
    SourceQuery(SyncEngineServices services, RequestFlags runFlags, std::string server,
                int position);
    ~SourceQuery();
    SourceQuery(const SourceQuery&) = delete;
    SourceQuery& operator=(const SourceQuery&) = delete;

    // Asks anew; drops a query still running.
    void start(Options options, Events events);
    // Drops the query still running: nothing more is told about it.
    void stop();

    const std::string& server() const { return server_; }
    int position() const { return position_; }
    bool nts() const { return address_ && address_->nts; }
    bool running() const { return running_; }
    // What the query waits for now.
    const SyncWait& wait() const { return wait_; }
    // The tag of every request still waiting for its reply.
    std::vector<std::string> socketTags() const;

private:
    struct Request;

    void report(const SyncProgress& progress);
    void end(const SyncOutcome& outcome);
    void onResolved(std::uint16_t port, const std::string& hostAddress);
    void sendTo(const UdpEndpoint& server);
    void onArrival(int requestId, const UdpArrival& arrival);
    void ignore(Request& request, IgnoredDatagram kind, const UdpArrival& arrival);
    void startNts();
    void keyExchange();
    void exchangeKeys(std::vector<std::string> addresses);
    void onKeyExchange(const TlsExchangeResult& result);
    void sendNts();
    std::vector<std::uint8_t> buildPacket(Request& request);
    void measure(const SyncSource& source, const SntpPacket& header, double roundTripMs,
                 std::int64_t receivedAt);
    void release(int requestId);
    Request* find(int requestId);
    void timeOutTick();
    // Wraps a callback so that it does nothing once this query or its start is gone.
    template <typename Arg>
    std::function<void(Arg)>
    Guarded(std::function<void(SourceQuery&, std::type_identity_t<Arg>)> work);

    SyncEngineServices services_;
    RequestFlags runFlags_;
    std::string server_;
    int position_;
    std::optional<ServerAddress> address_;
    Options options_;
    Events events_;
    std::unique_ptr<Timer> timeOutTimer_;
    SyncWait wait_;
    bool running_ = false;
    int start_ = 0;
    int nextRequestId_ = 1;
    std::vector<std::unique_ptr<Request>> requests_;
    std::unique_ptr<NtsKeys> ntsKeys_; // of the latest key exchange with the server
    bool newKeysAsked_ = false;        // the start's one new key exchange is used
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace korvane
