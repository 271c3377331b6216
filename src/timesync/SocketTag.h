#pragma once
// The text a request's socket carries: seconds left before the time-out, the request
// flags and the server's position in the directory, separated by tabs.

#include "timesync/SntpCodec.h"

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

struct SocketTag {
    int secondsLeft = 0;
    RequestFlags flags = 0;
    int position = -1;
};

std::string PackSocketTag(const SocketTag& tag);
std::optional<SocketTag> UnpackSocketTag(std::string_view text);

} // namespace korvane
