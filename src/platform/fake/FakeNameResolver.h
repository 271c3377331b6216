#pragma once
// Name lookups from a table, answered through the virtual scheduler's posted work.

#include "platform/NameResolver.h"
#include "platform/fake/VirtualScheduler.h"

#include <map>

namespace korvane {

class FakeNameResolver : public NameResolver {
public:
    explicit FakeNameResolver(VirtualScheduler& scheduler) : scheduler_(scheduler) {}

    void addHost(const std::string& host, std::vector<std::string> addresses) {
        hosts_[host] = std::move(addresses);
    }
    void resolve(const std::string& host,
                 std::function<void(std::vector<std::string>)> done) override {
        lookups_.push_back(host);
        const auto found = hosts_.find(host);
        auto addresses = found == hosts_.end() ? std::vector<std::string>{} : found->second;
        scheduler_.post([done = std::move(done), addresses] { done(addresses); });
    }
    const std::vector<std::string>& lookups() const { return lookups_; }

private:
    VirtualScheduler& scheduler_;
    std::map<std::string, std::vector<std::string>> hosts_;
    std::vector<std::string> lookups_;
};

} // namespace korvane
