#pragma once
// getaddrinfo on a short-lived thread of its own, the result posted back to the event
// loop, so a slow or unreachable name server never freezes the windows.

#include "platform/NameResolver.h"
#include "platform/Scheduler.h"
#include "platform/linux/PostBack.h"

#include <memory>

namespace korvane {

class LinuxNameResolver : public NameResolver {
public:
    // `scheduler` must accept posts from any thread.
    explicit LinuxNameResolver(Scheduler& scheduler);
    // Lookups still running finish on their own; their results are dropped.
    ~LinuxNameResolver() override;

    void resolve(const std::string& host,
                 std::function<void(std::vector<std::string> addresses)> done) override;

    // The lookup itself, blocking: numeric addresses of `host`, IPv4 and IPv6.
    static std::vector<std::string> lookUp(const std::string& host);

private:
    std::shared_ptr<PostBack> postBack_;
};

} // namespace korvane
