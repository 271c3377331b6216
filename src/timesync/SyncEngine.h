#pragma once
// One synchronisation attempt without a window. With one server: pick it, resolve its
// name, send one SNTP request, wait up to five seconds, check the reply and set the
// clock. With several: ask them all at once and set the clock only by the group that
// agrees (timesync/SourceSelection), a strict majority of those that answered, by the
// group's median offset. An "nts://" server is first authenticated by a key exchange
// over TLS, whose keys and cookies then protect the request and the reply; they are
// kept for the later attempts of the same engine. Every attempt, name lookups included,
// ends within 15 seconds of its start (setting the clock aside), naming the step that ran
// out. A datagram that does not answer the request is reported and passed over while
// the wait goes on. The engine carries out the I/O and reports what happens as values
// (timesync/SyncOutcome.h) to a SyncListener; it words nothing and keeps nothing. Its
// decisions are plain functions (readArrival, measureReply, readKeyExchange,
// selectSources).

#include "timesync/SourceQuery.h"
#include "timesync/SyncEngineServices.h"
#include "timesync/SyncOutcome.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace korvane {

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
    void start();
    // One attempt with `servers` as written: one alone as above, several (each counted
    // once, whatever its letter case) by agreement.
    void start(const std::vector<std::string>& servers);
    // Drops the attempt still running: nothing more is told about it.
    void stop();
    // The next failure waits the first retry delay again, as after an answer.
    void resetRetryDelay() { consecutiveFailures_ = 0; }

    // The tag of every request still waiting for its reply.
    std::vector<std::string> socketTags() const;

private:
    struct Source {
        SourceQuery* query = nullptr;
        std::optional<SyncOutcome> end;
    };

    SourceQuery& queryFor(const std::string& server, int position);
    SourceQuery::Options queryOptions(OffsetFormula formula) const;
    void askAlone(SourceQuery& query);
    void onAloneEnded(const SyncOutcome& outcome);
    void askAll();
    void onSourceEnded(Source& source, const SyncOutcome& outcome);
    void decide();
    // Every NTS server failed on its certificate's dates while the computer's clock
    // reads earlier than this program was built.
    bool certificateDatesToSetAside() const;
    void setClock(const ClockTarget& target, std::function<SyncOutcome(ClockSetResult)> ended);
    void rememberKiss(const SourceQuery& query, const SyncOutcome& outcome);
    void report(const SyncProgress& progress);
    void end(const SyncOutcome& outcome);
    // 10 s after the first failure in a row, doubling with each further one.
    int nextRetryDelay();
    void stopTimers();
    void runOutOfTime();
    int millisecondsLeft() const;
    // Wraps a callback so that it does nothing once this engine or its attempt is gone.
    template <typename Arg>
    std::function<void(Arg)>
    Guarded(std::function<void(SyncEngine&, std::type_identity_t<Arg>)> work);

    SyncEngineServices services_;
    RequestFlags runFlags_;
    SyncListener& listener_;
    std::unique_ptr<Timer> deadlineTimer_;
    std::int64_t startedAt_ = 0; // monotonic nanoseconds
    int consecutiveFailures_ = 0;
    int attempt_ = 0;
    // Every server asked so far keeps its query, with its NTS keys and cookies.
    std::vector<std::unique_ptr<SourceQuery>> queries_;
    std::vector<Source> sources_; // of the attempt, in the order given
    bool agreement_ = false;
    bool certificateDatesSetAside_ = false;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace korvane
