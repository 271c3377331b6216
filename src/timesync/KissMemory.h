#pragma once
// What servers said of being asked, kept for as long as the program runs (RFC 5905's
// kiss codes): one that answered DENY or RSTR is not asked again until the user chooses
// it anew; RATE doubles that server's own wait before it is asked again.

#include "timesync/SyncOutcome.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

class KissMemory {
public:
    // The first RATE makes a server wait twice this long; each further one doubles it.
    static constexpr int kFirstWaitSeconds = 10;
    static constexpr int kLongestWaitSeconds = 86'400;

    // Why `server` is not to be asked at `now` (monotonic nanoseconds), if it is not.
    std::optional<NotAsked> refusal(std::string_view server, std::int64_t now) const;
    // `server` answered with kiss code `code` at `now`; codes other than DENY, RSTR and
    // RATE change nothing.
    void heard(std::string_view server, std::string_view code, std::int64_t now);
    // The user chose `server` again: whatever it said is forgotten.
    void chosenAnew(std::string_view server);

private:
    struct Kiss {
        std::string code;
        bool refused = false;
        int waitSeconds = kFirstWaitSeconds;
        std::int64_t askAgainAt = 0;
    };
    std::map<std::string, Kiss, std::less<>> kisses_; // by the server in lower case
};

} // namespace korvane
