#include "timesync/SyncOutcome.h"

namespace korvane {

std::optional<RetryAdvice> retryAdvice(const SyncOutcome& outcome) {
    if (const auto* timedOut = std::get_if<TimedOut>(&outcome))
        return RetryAdvice{timedOut->wait.port, timedOut->wait.transport,
                           timedOut->retryDelaySeconds};
    if (const auto* notSent = std::get_if<NotSent>(&outcome))
        return RetryAdvice{notSent->server.port, Transport::Udp, notSent->retryDelaySeconds};
    return std::nullopt;
}

bool answered(const SyncOutcome& outcome) {
    const auto* answer = std::get_if<Answered>(&outcome);
    return answer && (!answer->clock || answer->clock->outcome != ClockSetResult::Outcome::Failed);
}

bool synchronised(const SyncOutcome& outcome) {
    const auto* answer = std::get_if<Answered>(&outcome);
    return answered(outcome) && answer->clock;
}

} // namespace korvane
