/*
 * Asks the resolver for a name's addresses and passes on only the first, or an empty string when
 * there are none.
 */
#include "timesync/SockHelper.h"

namespace korvane {

void SockHelper::HostAddress(const std::string& name, std::function<void(std::string)> done) {
    resolver_.resolve(name, [done = std::move(done)](std::vector<std::string> addresses) {
        done(addresses.empty() ? std::string() : addresses.front());
    });
}

} // namespace korvane
