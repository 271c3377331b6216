#pragma once
// The time-server tree's group of public Network Time Security servers (timesync/
// NtsGroup), beside the directory, whose entries stay as they are.

#include "timesync/NtsGroup.h"

#include <string_view>

namespace korvane {

inline constexpr std::string_view kNtsGroupKey = "XNNTS";
inline constexpr std::string_view kNtsGroupText = "Network Time Security (NTS)";

} // namespace korvane
