#include "platform/linux/LinuxNameResolver.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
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
        std::thread([postBack = postBack_, host, done] {
            postBack->post([done, addresses = lookUp(host)] { done(addresses); });
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the name counts as unresolved.
        postBack_->post([done] { done({}); });
    }
}

std::vector<std::string> LinuxNameResolver::lookUp(const std::string& host) {
    std::vector<std::string> addresses;
    if (host.empty())
        return addresses;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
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
        if (std::find(addresses.begin(), addresses.end(), text) == addresses.end())
            addresses.emplace_back(text);
    }
    freeaddrinfo(found);
    return addresses;
}

} // namespace korvane
