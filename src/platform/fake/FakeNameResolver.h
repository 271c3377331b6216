#pragma once
// Name lookups from a table, answered through the virtual scheduler's posted work, at
// once or after a slow name server's delay.

#include "platform/NameResolver.h"
#include "platform/fake/VirtualScheduler.h"

#include <map>
#include <memory>

namespace korvane {

class FakeNameResolver : public NameResolver {
public:
    explicit FakeNameResolver(VirtualScheduler& scheduler) : scheduler_(scheduler) {}

    void addHost(const std::string& host, std::vector<std::string> addresses) {
        hosts_[host] = std::move(addresses);
    }
    // Lookups of `host` answer `milliseconds` of virtual time after they are asked.
    void delay(const std::string& host, int milliseconds) { delays_[host] = milliseconds; }

    void resolve(const std::string& host,
                 std::function<void(std::vector<std::string>)> done) override {
        lookups_.push_back(host);
        const auto found = hosts_.find(host);
        auto addresses = found == hosts_.end() ? std::vector<std::string>{} : found->second;
        auto answer = [done = std::move(done), addresses] { done(addresses); };
        const auto delayed = delays_.find(host);
        if (delayed == delays_.end()) {
            scheduler_.post(std::move(answer));
            return;
        }
        auto timer = std::shared_ptr<Timer>(scheduler_.createTimer());
        timer->setInterval(delayed->second);
        timer->onTick([this, weak = std::weak_ptr<Timer>(timer), answer] {
            weak.lock()->setEnabled(false);
            scheduler_.post(answer);
        });
        timer->setEnabled(true);
        timers_.push_back(std::move(timer));
    }
    const std::vector<std::string>& lookups() const { return lookups_; }

private:
    VirtualScheduler& scheduler_;
    std::map<std::string, std::vector<std::string>> hosts_;
    std::map<std::string, int> delays_;
    std::vector<std::string> lookups_;
    std::vector<std::shared_ptr<Timer>> timers_;
};

} // namespace korvane
