/*
 * Runs one HTTP GET at a time with a size cap and four timers: the headers must end within 10
 * seconds, some progress must come every 30 seconds, an optional least rate is checked every 30
 * seconds, and the whole fetch must end within an hour. Whatever ends a fetch, whether the
 * transfer's answer, a timer or a refused address, goes through finish, which stops everything and
 * calls the done callback once with the body or nullopt. generation_ and the shared alive_ flag
 * let posted work notice that its fetch was replaced or the object destroyed.
 */
#include "update/LimitedFetch.h"

#include "core/Log.h"
#include "update/UpdateLocation.h"

namespace korvane {

LimitedFetch::LimitedFetch(HttpClient& http, Scheduler& scheduler)
    : http_(http), scheduler_(scheduler), headerTimer_(scheduler.createTimer()),
      stallTimer_(scheduler.createTimer()), rateTimer_(scheduler.createTimer()),
      deadlineTimer_(scheduler.createTimer()) {
    headerTimer_->setInterval(kHeaderLimitMs);
    headerTimer_->onTick(
        [this] { finish(std::nullopt, "the answer's headers did not end within 10 seconds"); });
    stallTimer_->setInterval(kStallLimitMs);
    stallTimer_->onTick([this] { finish(std::nullopt, "no progress for 30 seconds"); });
    rateTimer_->setInterval(kStallLimitMs);
    rateTimer_->onTick([this] { rateChecked(); });
    deadlineTimer_->setInterval(kFetchDeadlineMs);
    deadlineTimer_->onTick([this] { finish(std::nullopt, "not done within an hour"); });
}

// Posted tasks hold a copy of alive_, so they can see that the object is gone.
LimitedFetch::~LimitedFetch() {
    *alive_ = false;
}

void LimitedFetch::start(const std::string& url, std::uint64_t maxBytes, Done done,
                         Progress progress, std::uint64_t leastRate) {
    // A fetch under way is dropped without its callback being called.
    cancel();
    url_ = url;
    leastRate_ = leastRate;
    received_ = receivedAtCheck_ = 0;
    done_ = std::move(done);
    progress_ = std::move(progress);
    if (!isHttpsUrl(url)) {
        // Answered from the event loop like any other failure.
        scheduler_.post([this, alive = alive_, generation = generation_] {
            if (*alive && generation == generation_)
                finish(std::nullopt, "only https addresses are fetched");
        });
        return;
    }
    headerTimer_->setEnabled(true);
    stallTimer_->setEnabled(true);
    // A least rate of zero turns the rate check off.
    rateTimer_->setEnabled(leastRate_ > 0);
    deadlineTimer_->setEnabled(true);
    transfer_ = http_.get(url, maxBytes,
                          HttpHandlers{[this](std::uint64_t received) { progressed(received); },
                                       [this] { headerTimer_->setEnabled(false); },
                                       [this](HttpResponse response) {
                                           if (response.ok)
                                               finish(std::move(response.body), {});
                                           else
                                               finish(std::nullopt, response.problem);
                                       }});
}

void LimitedFetch::cancel() {
    ++generation_;
    headerTimer_->setEnabled(false);
    stallTimer_->setEnabled(false);
    rateTimer_->setEnabled(false);
    deadlineTimer_->setEnabled(false);
    transfer_.reset();
    done_ = nullptr;
    progress_ = nullptr;
}

void LimitedFetch::progressed(std::uint64_t received) {
    // Disabling and re-enabling restarts the 30-second stall interval from now.
    stallTimer_->setEnabled(false);
    stallTimer_->setEnabled(true);
    received_ = received;
    if (progress_)
        progress_(received);
}

void LimitedFetch::rateChecked() {
    // For example, a least rate of 16384 bytes a second requires 491520 bytes between two checks.
    const std::uint64_t least = leastRate_ * (kStallLimitMs / 1000);
    if (received_ - receivedAtCheck_ < least) {
        finish(std::nullopt, "less than " + std::to_string(least) + " bytes in 30 seconds");
        return;
    }
    receivedAtCheck_ = received_;
}

void LimitedFetch::finish(std::optional<std::string> body, const std::string& problem) {
    if (!body)
        logWarning("update: fetching " + url_ + " failed: " + problem);
    // The transfer may be the one calling: it goes only after this call returns.
    const std::unique_ptr<HttpTransfer> finished = std::move(transfer_);
    // done is taken out before cancel clears it and is called last, once every timer is off, so it
    // may start the next fetch on this object.
    Done done = std::move(done_);
    cancel();
    if (done)
        done(std::move(body));
}

} // namespace korvane
