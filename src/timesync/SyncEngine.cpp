/*
 * Runs one sync attempt under a 15-second deadline. A single server is asked alone, or when
 * several distinct servers are named, all are asked at once and the agreement comes from
 * selectSources. SourceQuery objects are cached by server and position across attempts, so NTS
 * keys persist. Callbacks are wrapped by Guarded and tied to attempt_, which stop and runOutOfTime
 * bump. Outcomes go to the listener, optionally after setting the clock. Failures raise
 * consecutiveFailures_, which sets the retry delays.
 */
#include "timesync/SyncEngine.h"

#include "core/Conversions.h"
#include "timesync/KissMemory.h"
#include "timesync/SourceSelection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvane {

namespace {

constexpr int kRunSeconds = 15;
constexpr int kFirstRetrySeconds = 10;
constexpr int kLongestRetrySeconds = 600;
// Agreement needs two servers at least; three when their certificates' dates were set
// aside.
constexpr std::size_t kAgreeing = 2;
constexpr std::size_t kAgreeingWithoutDates = 3;

// 10 s after the first failure, doubling with each further one up to 10 minutes, so an
// unanswered server is never asked more often than every 15 s and ever less often.
int retryDelaySeconds(int consecutiveFailures) {
    // Doubles once per failure after the first: 1 gives 10, 3 gives 40, and 7 gives 640, which is
    // capped at 600; 0 also gives 10.
    int seconds = kFirstRetrySeconds;
    for (int i = 1; i < consecutiveFailures && seconds < kLongestRetrySeconds; ++i)
        seconds *= 2;
    return std::min(seconds, kLongestRetrySeconds);
}

// The directory's record of `server`, or -1.
int positionOf(const TimeSync& directory, const std::string& server) {
    for (const auto& record : directory.Servers())
        if (equalsIgnoreCase(record->HostName(), server))
            return record->Index();
    return -1;
}

// True only for a key-exchange failure that was due to the certificate's dates alone.
bool certificateDatesOnly(const std::optional<SyncOutcome>& end) {
    const auto* failed = end ? std::get_if<KeyExchangeFailed>(&*end) : nullptr;
    return failed && failed->certificateDates;
}

} // namespace

template <typename Arg>
std::function<void(Arg)>
SyncEngine::Guarded(std::function<void(SyncEngine&, std::type_identity_t<Arg>)> work) {
    // Like the query's wrapper, but tied to attempt_, so a callback from an earlier attempt,
    // including a clock setting still on its way, does nothing.
    return [alive = std::weak_ptr<int>(lifetime_), attempt = attempt_, self = this,
            work = std::move(work)](Arg arg) {
        if (alive.expired() || self->attempt_ != attempt)
            return;
        work(*self, std::move(arg));
    };
}

SyncEngine::SyncEngine(SyncEngineServices services, RequestFlags runFlags, SyncListener& listener)
    : services_(std::move(services)), runFlags_(runFlags), listener_(listener),
      deadlineTimer_(services_.scheduler.createTimer()) {
    // The interval is the whole attempt's limit of 15,000 ms; its tick ends the attempt.
    deadlineTimer_->setInterval(kRunSeconds * 1000);
    deadlineTimer_->onTick([this] { runOutOfTime(); });
}

SyncEngine::~SyncEngine() = default;

void SyncEngine::start() {
    start({services_.directory.ChosenHost()});
}

// stop drops the previous attempt; names are compared ignoring case, so the same server named
// twice counts once.
void SyncEngine::start(const std::vector<std::string>& given) {
    stop();
    startedAt_ = services_.clock.monotonicNanoseconds();
    deadlineTimer_->setEnabled(true);
    // A server named twice is one voice.
    std::vector<std::string> servers;
    for (const std::string& server : given)
        if (std::ranges::none_of(
                servers, [&](const std::string& taken) { return equalsIgnoreCase(taken, server); }))
            servers.push_back(server);
    // Agreement is used only when at least two distinct servers remain.
    agreement_ = servers.size() > 1;
    certificateDatesSetAside_ = false;
    if (agreement_) {
        for (const std::string& server : servers)
            sources_.push_back({&queryFor(server, positionOf(services_.directory, server)), {}});
        askAll();
        return;
    }
    auto& directory = services_.directory;
    const std::string chosen = servers.empty() ? std::string() : servers.front();
    directory.SelectServer(chosen);
    const auto& record = directory.CurrentServer();
    // A server outside the directory (another port, a private server) is asked by name.
    const bool outside = directory.SelectedServerIndex() == TimeSync::kServerNotFound;
    // A named server outside the directory is asked with position -1; otherwise the directory's
    // current record is used, and with no record the name is empty.
    SourceQuery& query = outside && !chosen.empty() ? queryFor(chosen, -1)
                         : record                   ? queryFor(record->HostName(), record->Index())
                                                    : queryFor("", -1);
    sources_.push_back({&query, {}});
    askAlone(query);
}

// Stopping each query keeps its ended handler silent; the queries themselves stay in queries_ for
// reuse.
void SyncEngine::stop() {
    stopTimers();
    for (const Source& source : sources_)
        source.query->stop();
    sources_.clear();
    ++attempt_;
}

// The cache key is the exact server text plus its position, so the same name at another position
// gets its own query.
SourceQuery& SyncEngine::queryFor(const std::string& server, int position) {
    for (const auto& query : queries_)
        if (query->server() == server && query->position() == position)
            return *query;
    queries_.push_back(std::make_unique<SourceQuery>(services_, runFlags_, server, position));
    return *queries_.back();
}

// The lambda reads startedAt_ each time it is called, so after a restart for set-aside dates the
// key exchange sees the fresh budget.
SourceQuery::Options SyncEngine::queryOptions(OffsetFormula formula) const {
    return {formula, certificateDatesSetAside_, [this] { return millisecondsLeft(); }};
}

void SyncEngine::askAlone(SourceQuery& query) {
    // A server whose kiss is still remembered is not asked: the attempt reports Connecting, then
    // ends with the refusal.
    if (services_.kisses) {
        if (auto notAsked =
                services_.kisses->refusal(query.server(), services_.clock.monotonicNanoseconds())) {
            report(Connecting{query.server()});
            end(*notAsked);
            return;
        }
    }
    query.start(queryOptions(OffsetFormula::HalfRoundTrip),
                {[this](const SyncProgress& progress) { report(progress); },
                 [this](const SyncOutcome& outcome) { onAloneEnded(outcome); }});
}

// A kiss is recorded first, whatever the outcome.
void SyncEngine::onAloneEnded(const SyncOutcome& outcome) {
    rememberKiss(*sources_.front().query, outcome);
    if (const auto* answer = std::get_if<Answered>(&outcome)) {
        // The measurement is done; setting the clock (perhaps after a password prompt)
        // is not timed.
        stopTimers();
        if (!(runFlags_ & kSetClockFlag)) {
            end(outcome);
            return;
        }
        setClock(answer->measurement.reply.serverTime,
                 [measurement = answer->measurement](ClockSetResult result) -> SyncOutcome {
                     return Answered{measurement, std::move(result)};
                 });
        return;
    }
    // Only these failures carry a retry delay, and each one counts as a further consecutive
    // failure.
    SyncOutcome ended = outcome;
    if (auto* timedOut = std::get_if<TimedOut>(&ended))
        timedOut->retryDelaySeconds = nextRetryDelay();
    if (auto* notSent = std::get_if<NotSent>(&ended))
        notSent->retryDelaySeconds = nextRetryDelay();
    // Over NTS, a name lookup or a connection that failed may work a little later.
    if (auto* notFound = std::get_if<NameNotFound>(&ended); notFound && notFound->nts)
        notFound->retryDelaySeconds = nextRetryDelay();
    if (auto* failed = std::get_if<KeyExchangeFailed>(&ended);
        failed && failed->step == SyncStep::Connection)
        failed->retryDelaySeconds = nextRetryDelay();
    end(ended);
}

void SyncEngine::askAll() {
    // One time stamp serves every kiss check in this round.
    const std::int64_t now = services_.clock.monotonicNanoseconds();
    // Cleared so that a second round, after the dates are set aside, waits for every server again.
    for (Source& source : sources_)
        source.end.reset();
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        Source& source = sources_[i];
        if (services_.kisses) {
            if (auto notAsked = services_.kisses->refusal(source.query->server(), now)) {
                report(Connecting{source.query->server()});
                onSourceEnded(source, *notAsked);
                continue;
            }
        }
        source.query->start(
            queryOptions(OffsetFormula::FourTimestamps),
            {[this](const SyncProgress& progress) {
                 // Each server's one line follows its end.
                 if (std::holds_alternative<Connecting>(progress) ||
                     std::holds_alternative<Asking>(progress))
                     report(progress);
             },
             Guarded<const SyncOutcome&>([i](SyncEngine& self, const SyncOutcome& outcome) {
                 // An index is captured because sources_ is a vector; Guarded drops the call once
                 // stop has cleared sources_ for a new attempt.
                 self.onSourceEnded(self.sources_[i], outcome);
             })});
    }
}

// decide runs only once every source has an end, whichever one ends last.
void SyncEngine::onSourceEnded(Source& source, const SyncOutcome& outcome) {
    rememberKiss(*source.query, outcome);
    source.end = outcome;
    report(SourceEnded{source.query->server(), outcome});
    if (std::ranges::all_of(sources_, [](const Source& each) { return each.end.has_value(); }))
        decide();
}

void SyncEngine::decide() {
    stopTimers();
    std::vector<SourceMeasurement> measured;
    std::vector<SelectionCandidate> candidates;
    // measured and candidates are filled in step, so the selection's indices also index measured.
    for (const Source& source : sources_) {
        if (const auto* answer = std::get_if<Answered>(&*source.end)) {
            measured.push_back(answer->measurement);
            candidates.push_back(selectionCandidate(answer->measurement.reply));
        }
    }
    const std::size_t required = certificateDatesSetAside_ ? kAgreeingWithoutDates : kAgreeing;
    const SourceSelection selection = selectSources(candidates, required);
    Agreement agreement;
    agreement.asked = sources_.size();
    agreement.answered = selection.usable;
    agreement.required = required;
    for (const std::size_t i : selection.agreeing)
        agreement.agreeing.push_back(measured[i]);
    for (const std::size_t i : selection.disagreeing)
        agreement.disagreeing.push_back(measured[i]);
    agreement.offsetSeconds = selection.offsetSeconds;
    agreement.spreadSeconds = selection.spreadSeconds;
    agreement.certificateDatesIgnored = certificateDatesSetAside_;

    // When agreement fails only because the certificate dates were checked, the whole round runs
    // once more, with a fresh 15 seconds and three servers required; the flag stops a third round.
    if (selection.verdict != SourceSelection::Verdict::Agreed) {
        if (!certificateDatesSetAside_ && certificateDatesToSetAside()) {
            certificateDatesSetAside_ = true;
            report(CertificateDatesSetAside{kAgreeingWithoutDates});
            startedAt_ = services_.clock.monotonicNanoseconds();
            deadlineTimer_->setEnabled(true);
            askAll();
            return;
        }
        end(NotAgreed{agreement, selection.verdict == SourceSelection::Verdict::TooFewAnswers});
        return;
    }
    if (!(runFlags_ & kSetClockFlag)) {
        end(Agreed{agreement, std::nullopt});
        return;
    }
    // The agreed offset is added in microseconds: an offset of 0.0123456 s adds 12,346 µs, and the
    // monotonic stamp records when the target was read.
    const ClockTarget target{services_.clock.utcMicroseconds() +
                                 std::llround(agreement.offsetSeconds * 1e6),
                             services_.clock.monotonicNanoseconds()};
    setClock(target, [agreement](ClockSetResult result) -> SyncOutcome {
        return Agreed{agreement, std::move(result)};
    });
}

// Applies only when the build time is known and the clock reads earlier than it; every NTS source
// must have failed on certificate dates alone, and at least one NTS source is needed.
bool SyncEngine::certificateDatesToSetAside() const {
    if (services_.builtAtUtcMicroseconds <= 0 ||
        services_.clock.utcMicroseconds() >= services_.builtAtUtcMicroseconds)
        return false;
    bool anyNts = false;
    for (const Source& source : sources_) {
        if (!source.query->nts())
            continue;
        anyNts = true;
        if (!certificateDatesOnly(source.end))
            return false;
    }
    return anyNts;
}

void SyncEngine::setClock(const ClockTarget& target,
                          std::function<SyncOutcome(ClockSetResult)> ended) {
    // ended turns the setter's result into the final outcome; the guard drops it if the attempt
    // has changed meanwhile.
    services_.clockSetter.setUtc(
        target, Guarded<ClockSetResult>(
                    [ended = std::move(ended)](SyncEngine& self, ClockSetResult result) {
                        self.end(ended(std::move(result)));
                    }));
}

void SyncEngine::rememberKiss(const SourceQuery& query, const SyncOutcome& outcome) {
    const auto* refused = std::get_if<ReplyRefused>(&outcome);
    // Only kiss-of-death refusals are remembered, with the server's reference id and the monotonic
    // time.
    if (services_.kisses && refused && refused->fault == SntpFault::KissOfDeath)
        services_.kisses->heard(query.server(), refused->reply.referenceId,
                                services_.clock.monotonicNanoseconds());
}

void SyncEngine::stopTimers() {
    deadlineTimer_->setEnabled(false);
}

int SyncEngine::millisecondsLeft() const {
    // Example: 12,300 ms spent leaves 2,700 ms; past 15 s it stays at 0.
    const std::int64_t spent = (services_.clock.monotonicNanoseconds() - startedAt_) / 1'000'000;
    return static_cast<int>(std::max<std::int64_t>(kRunSeconds * 1000 - spent, 0));
}

void SyncEngine::runOutOfTime() {
    // Asking alone ends with TimedOut at the step the query was waiting for; with agreement, each
    // unfinished source is marked TimedOut without a retry delay, and the answers so far are
    // decided on.
    ++attempt_; // a clock setting on its way is dropped with the attempt
    if (!agreement_) {
        SourceQuery& query = *sources_.front().query;
        const SyncWait wait = query.wait();
        query.stop();
        end(TimedOut{wait, TimeLimit::Run, kRunSeconds, query.nts(), nextRetryDelay()});
        return;
    }
    for (Source& source : sources_) {
        if (source.end)
            continue;
        const SyncWait wait = source.query->wait();
        source.query->stop();
        source.end = TimedOut{wait, TimeLimit::Run, kRunSeconds, source.query->nts()};
        report(SourceEnded{source.query->server(), *source.end});
    }
    decide();
}

void SyncEngine::report(const SyncProgress& progress) {
    listener_.syncProgress(progress);
}

void SyncEngine::end(const SyncOutcome& outcome) {
    stopTimers();
    // An answered outcome resets the failure count, so the next failure's retry delay starts again
    // at 10 s.
    if (answered(outcome))
        consecutiveFailures_ = 0;
    listener_.syncEnded(outcome);
}

int SyncEngine::nextRetryDelay() {
    // The count is raised before the delay is computed, so the first failure gets 10 s.
    return retryDelaySeconds(++consecutiveFailures_);
}

// Tags are gathered in source order, each query's waiting requests in turn.
std::vector<std::string> SyncEngine::socketTags() const {
    std::vector<std::string> tags;
    for (const Source& source : sources_) {
        const auto each = source.query->socketTags();
        tags.insert(tags.end(), each.begin(), each.end());
    }
    return tags;
}

} // namespace korvane
