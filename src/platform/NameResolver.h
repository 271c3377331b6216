#pragma once
// Host-name lookup that never holds up the event loop.

#include <functional>
#include <string>
#include <vector>

namespace korvane {

class NameResolver {
public:
    virtual ~NameResolver() = default;
    // Looks `host` up (a name, or an IPv4 or IPv6 address) and later calls `done` from
    // the event loop with its addresses as numeric text, best first; none when the
    // name cannot be resolved. A name with a closing dot is fully qualified: the
    // system's search domains are never appended to it.
    virtual void resolve(const std::string& host,
                         std::function<void(std::vector<std::string> addresses)> done) = 0;
};

} // namespace korvane
