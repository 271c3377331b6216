#include "platform/fake/FakeHttpClient.h"

#include <optional>

namespace korvane {

namespace {

class FakeTransfer : public HttpTransfer {
public:
    explicit FakeTransfer(std::shared_ptr<long> open) : open_(std::move(open)) { ++*open_; }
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

} // namespace

void FakeHttpClient::serve(const std::string& url, std::string body) {
    answers_[url] = Answer{std::move(body)};
}

void FakeHttpClient::stall(const std::string& url, std::uint64_t receivedFirst) {
    answers_[url] = Answer{{}, true, receivedFirst};
}

void FakeHttpClient::trickle(const std::string& url, std::uint64_t received) {
    for (const Stalled& transfer : stalled_)
        if (transfer.url == url && *transfer.live)
            transfer.handlers.progress(received);
}

std::unique_ptr<HttpTransfer> FakeHttpClient::get(const std::string& url, HttpHandlers handlers) {
    requests_.push_back(url);
    auto transfer = std::make_unique<FakeTransfer>(open_);
    const auto found = answers_.find(url);
    if (found != answers_.end() && found->second.stalls)
        stalled_.push_back({url, transfer->live(), handlers});
    scheduler_.post([live = transfer->live(), open = open_, handlers = std::move(handlers),
                     answer = found == answers_.end() ? std::optional<Answer>() : found->second] {
        if (!*live)
            return;
        if (!answer) {
            *live = false;
            --*open;
            handlers.done(HttpResponse{false, {}, "404 Not Found"});
            return;
        }
        const std::uint64_t received = answer->stalls ? answer->receivedFirst : answer->body.size();
        if (received > 0)
            handlers.progress(received);
        if (answer->stalls || !*live)
            return;
        *live = false;
        --*open;
        handlers.done(HttpResponse{true, answer->body, {}});
    });
    return transfer;
}

} // namespace korvane
