#pragma once
// TLS exchanges that record what was asked and answer as a test tells them, through the
// virtual scheduler's posted work.

#include "platform/TlsExchange.h"
#include "platform/fake/VirtualScheduler.h"

#include <vector>

namespace korvane {

class FakeTlsExchange : public TlsExchange {
public:
    explicit FakeTlsExchange(VirtualScheduler& scheduler) : scheduler_(scheduler) {}

    void exchange(TlsExchangeRequest request,
                  std::function<void(TlsExchangeResult)> done) override {
        requests_.push_back(std::move(request));
        pending_.push_back(std::move(done));
    }

    // Answers the oldest exchange still waiting.
    void answer(TlsExchangeResult result) {
        auto done = std::move(pending_.front());
        pending_.erase(pending_.begin());
        scheduler_.post([done = std::move(done), result = std::move(result)] { done(result); });
    }

    const std::vector<TlsExchangeRequest>& requests() const { return requests_; }
    std::size_t waiting() const { return pending_.size(); }

private:
    VirtualScheduler& scheduler_;
    std::vector<TlsExchangeRequest> requests_;
    std::vector<std::function<void(TlsExchangeResult)>> pending_;
};

} // namespace korvane
