/*
 * Resolves names without blocking the caller. Each resolve starts a detached thread that runs the
 * blocking lookUp and posts `done` with its addresses through the shared PostBack to the
 * scheduler. The destructor only closes the PostBack, and each thread holds its own shared
 * reference to it, so a lookup can finish after the resolver is gone. lookUp returns each IPv4 or
 * IPv6 address once, as numeric text, and an empty list on any failure.
 */
#include "platform/linux/LinuxNameResolver.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>

namespace korvane {

LinuxNameResolver::LinuxNameResolver(Scheduler& scheduler)
    : postBack_(PostBack::create(scheduler)) {}

LinuxNameResolver::~LinuxNameResolver() {
    postBack_->close();
}

void LinuxNameResolver::resolve(const std::string& host,
                                std::function<void(std::vector<std::string>)> done) {
    try {
        // Everything is captured by value, the PostBack as a shared pointer, since the detached
        // thread may outlive both this call and the resolver.
        std::thread([postBack = postBack_, host, done] {
            // The init-capture runs lookUp on the worker thread. Only `done` runs where the
            // scheduler delivers the post.
            postBack->post([done, addresses = lookUp(host)] { done(addresses); });
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the name counts as unresolved.
        postBack_->post([done] { done({}); });
    }
}

namespace {

// Looks a name up with this thread's resolver state changed so that no search domain
// is ever appended. The closing dot itself is left off: the hosts file, which is read
// first, knows names without it.
int lookUpAbsolute(const std::string& host, const addrinfo& hints, addrinfo*& found) {
    if (res_init() != 0)
        return EAI_FAIL;
    const auto options = _res.options;
    // Clearing these bits stops search and default domains from being appended. Restoring the
    // saved options afterwards leaves this thread's resolver state as it was.
    _res.options &= ~(RES_DNSRCH | RES_DEFNAMES);
    const int result =
        getaddrinfo(host.substr(0, host.size() - 1).c_str(), nullptr, &hints, &found);
    _res.options = options;
    return result;
}

} // namespace

std::vector<std::string> LinuxNameResolver::lookUp(const std::string& host) {
    std::vector<std::string> addresses;
    // Neither name has anything to look up. For ".", lookUpAbsolute would pass an empty name.
    if (host.empty() || host == ".")
        return addresses;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // A single socket type keeps getaddrinfo from repeating each address once per socket type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int result = host.ends_with('.') ? lookUpAbsolute(host, hints, found)
                                           : getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (result != 0)
        return addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* address = nullptr;
        if (entry->ai_family == AF_INET)
            address = &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
        else if (entry->ai_family == AF_INET6)
            address = &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr;
        if (!address || !inet_ntop(entry->ai_family, address, text, sizeof text))
            continue;
        // The same address can still come from several sources, such as the hosts file and DNS, so
        // duplicates are skipped.
        if (std::find(addresses.begin(), addresses.end(), text) == addresses.end())
            addresses.emplace_back(text);
    }
    freeaddrinfo(found);
    return addresses;
}

} // namespace korvane
