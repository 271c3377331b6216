#pragma once
// Host names to addresses for the synchronisation, without blocking the windows: the
// first address of a name as text, or an empty text when the name has none.

#include "platform/NameResolver.h"

#include <functional>
#include <string>

namespace korvane {

class SockHelper {
public:
    explicit SockHelper(NameResolver& resolver) : resolver_(resolver) {}

    // `done` runs later from the event loop.
    void HostAddress(const std::string& name, std::function<void(std::string address)> done);

private:
    NameResolver& resolver_;
};

} // namespace korvane
