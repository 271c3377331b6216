#pragma once
// Whether this machine has an IPv6 loopback (containers often run without one).

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane::test {

inline bool ipv6LoopbackAvailable() {
    const int descriptor = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool bound =
        ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(descriptor);
    return bound;
}

} // namespace korvane::test
