/*
 * Derives retry advice and two success tests from an attempt's SyncOutcome, wording nothing. Only
 * answers and agreements carry a clock result; clockOf extracts it for answered and synchronised.
 */
#include "timesync/SyncOutcome.h"

namespace korvane {

std::optional<RetryAdvice> retryAdvice(const SyncOutcome& outcome) {
    // Time-outs and unsent requests keep the default cause Unreachable and name no host. A failed
    // name lookup gets advice only over NTS.
    if (const auto* timedOut = std::get_if<TimedOut>(&outcome))
        return RetryAdvice{timedOut->wait.port, timedOut->wait.transport,
                           timedOut->retryDelaySeconds};
    if (const auto* notSent = std::get_if<NotSent>(&outcome))
        return RetryAdvice{notSent->server.port, Transport::Udp, notSent->retryDelaySeconds};
    if (const auto* notFound = std::get_if<NameNotFound>(&outcome); notFound && notFound->nts)
        return RetryAdvice{notFound->port, notFound->transport, notFound->retryDelaySeconds,
                           RetryCause::NameLookup, notFound->name};
    if (const auto* failed = std::get_if<KeyExchangeFailed>(&outcome)) {
        if (failed->step == SyncStep::Connection)
            return RetryAdvice{failed->port, Transport::Tcp, failed->retryDelaySeconds,
                               RetryCause::NoConnection, failed->host};
        // A refused certificate gets a delay of 0, so it is not retried by itself. Other
        // key-exchange steps, and every remaining end, get no advice.
        if (failed->step == SyncStep::Certificate)
            return RetryAdvice{failed->port, Transport::Tcp, 0, RetryCause::Certificate,
                               failed->host};
    }
    return std::nullopt;
}

namespace {

// The clock's result of an answer or an agreement; nothing for any other end.
std::optional<std::optional<ClockSetResult>> clockOf(const SyncOutcome& outcome) {
    if (const auto* answer = std::get_if<Answered>(&outcome))
        return answer->clock;
    if (const auto* agreed = std::get_if<Agreed>(&outcome))
        return agreed->clock;
    return std::nullopt;
}

} // namespace

bool answered(const SyncOutcome& outcome) {
    const auto clock = clockOf(outcome);
    // A run that only measures counts as answered. Only a Failed clock result keeps an answer or
    // agreement from counting.
    return clock && (!*clock || (*clock)->outcome != ClockSetResult::Outcome::Failed);
}

bool synchronised(const SyncOutcome& outcome) {
    // This dereference holds because answered has already found a clock result. The inner value
    // must exist, so measuring only is not synchronised.
    return answered(outcome) && *clockOf(outcome);
}

} // namespace korvane
