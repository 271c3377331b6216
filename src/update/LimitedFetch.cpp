#include "update/LimitedFetch.h"

#include "core/Log.h"
#include "update/UpdateLocation.h"

namespace korvane {

LimitedFetch::LimitedFetch(HttpClient& http, Scheduler& scheduler)
    : http_(http), scheduler_(scheduler), stallTimer_(scheduler.createTimer()) {
    stallTimer_->setInterval(kStallLimitMs);
    stallTimer_->onTick([this] { finish(std::nullopt, "no progress for 30 seconds"); });
}

LimitedFetch::~LimitedFetch() {
    *alive_ = false;
}

void LimitedFetch::start(const std::string& url, std::uint64_t maxBytes, Done done) {
    cancel();
    url_ = url;
    maxBytes_ = maxBytes;
    done_ = std::move(done);
    if (!isHttpsUrl(url)) {
        // Answered from the event loop like any other failure.
        scheduler_.post([this, alive = alive_, generation = generation_] {
            if (*alive && generation == generation_)
                finish(std::nullopt, "only https addresses are fetched");
        });
        return;
    }
    stallTimer_->setEnabled(true);
    transfer_ =
        http_.get(url, HttpHandlers{[this](std::uint64_t received) { progressed(received); },
                                    [this](HttpResponse response) {
                                        if (!response.ok)
                                            finish(std::nullopt, response.problem);
                                        else if (response.body.size() > maxBytes_)
                                            finish(std::nullopt, "larger than the limit");
                                        else
                                            finish(std::move(response.body), {});
                                    }});
}

void LimitedFetch::cancel() {
    ++generation_;
    stallTimer_->setEnabled(false);
    transfer_.reset();
    done_ = nullptr;
}

void LimitedFetch::progressed(std::uint64_t received) {
    if (received > maxBytes_) {
        finish(std::nullopt, "larger than the limit");
        return;
    }
    stallTimer_->setEnabled(false);
    stallTimer_->setEnabled(true);
}

void LimitedFetch::finish(std::optional<std::string> body, const std::string& problem) {
    if (!body)
        logWarning("update: fetching " + url_ + " failed: " + problem);
    // The transfer may be the one calling: it goes only after this call returns.
    const std::unique_ptr<HttpTransfer> finished = std::move(transfer_);
    Done done = std::move(done_);
    cancel();
    if (done)
        done(std::move(body));
}

} // namespace korvane
