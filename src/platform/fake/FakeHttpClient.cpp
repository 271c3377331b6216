/*
 * Fakes HTTP fetches. `get` records the address, copies the answer registered for it at that
 * moment, and posts work that plays the answer out on the virtual scheduler, so nothing reaches
 * the handlers until that posted work runs. Each transfer shares a live flag with that work. For
 * stalled or withheld answers it also shares the flag with an entry in `stalled_`, which `trickle`
 * reports on later. The open counter rises when a transfer is made and falls once, either in
 * `finish` or when the transfer object is destroyed first.
 */
#include "platform/fake/FakeHttpClient.h"

#include <optional>

namespace korvane {

namespace {

class FakeTransfer : public HttpTransfer {
public:
    explicit FakeTransfer(std::shared_ptr<long> open) : open_(std::move(open)) { ++*open_; }
    // Destroying an unfinished transfer counts as a cancel: it lowers the open count and clears
    // live, so queued work and `trickle` stop reaching the handlers.
    ~FakeTransfer() override {
        if (*live_)
            --*open_;
        *live_ = false;
    }
    std::shared_ptr<bool> live() const { return live_; }

private:
    std::shared_ptr<long> open_;
    std::shared_ptr<bool> live_ = std::make_shared<bool>(true);
};

// Ends the transfer with `response` unless it has ended already.
void finish(const std::shared_ptr<bool>& live, long& open, const HttpHandlers& handlers,
            HttpResponse response) {
    // Clearing live before `done` keeps a later destructor or `trickle` from counting the transfer
    // a second time.
    if (!*live)
        return;
    *live = false;
    --open;
    handlers.done(std::move(response));
}

} // namespace

void FakeHttpClient::serve(const std::string& url, std::string body) {
    answers_[url] = Answer{Kind::Served, std::move(body), 0};
}

void FakeHttpClient::stall(const std::string& url, std::uint64_t receivedFirst) {
    answers_[url] = Answer{Kind::Stalls, {}, receivedFirst};
}

void FakeHttpClient::withholdHeaders(const std::string& url) {
    answers_[url] = Answer{Kind::WithholdsHeaders, {}, 0};
}

void FakeHttpClient::trickle(const std::string& url, std::uint64_t received) {
    for (const Stalled& transfer : stalled_) {
        if (transfer.url != url || !*transfer.live)
            continue;
        if (received > transfer.maxBodyBytes)
            finish(transfer.live, *open_, transfer.handlers,
                   HttpResponse{false, {}, kHttpTooLarge});
        else
            transfer.handlers.progress(received);
    }
}

std::unique_ptr<HttpTransfer>
FakeHttpClient::get(const std::string& url, std::uint64_t maxBodyBytes, HttpHandlers handlers) {
    requests_.push_back(url);
    auto transfer = std::make_unique<FakeTransfer>(open_);
    const auto found = answers_.find(url);
    const std::optional<Answer> answer =
        found == answers_.end() ? std::nullopt : std::optional<Answer>(found->second);
    // Only non-served answers can still be trickled. `stalled_` is never pruned, so `trickle`
    // skips entries whose live flag is down.
    if (answer && answer->kind != Kind::Served)
        stalled_.push_back({url, maxBodyBytes, transfer->live(), handlers});
    scheduler_.post([open = open_, live = transfer->live(), handlers = std::move(handlers), answer,
                     maxBodyBytes] {
        if (!*live)
            return;
        if (!answer) {
            finish(live, *open, handlers, HttpResponse{false, {}, "HTTP status 404"});
            return;
        }
        if (answer->kind == Kind::WithholdsHeaders)
            return;
        handlers.headersEnded();
        const bool stalls = answer->kind == Kind::Stalls;
        // A stall reports `receivedFirst` in place of a body size: `stall(url, 500)` on a fetch
        // limited to 400 fails as too large before any progress.
        const std::uint64_t received = stalls ? answer->receivedFirst : answer->body.size();
        if (received > maxBodyBytes) {
            finish(live, *open, handlers, HttpResponse{false, {}, kHttpTooLarge});
            return;
        }
        if (received > 0)
            handlers.progress(received);
        if (!stalls)
            finish(live, *open, handlers, HttpResponse{true, answer->body, {}});
    });
    return transfer;
}

} // namespace korvane
