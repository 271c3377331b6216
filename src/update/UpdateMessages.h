#pragma once
// What the update check says to the user.

#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::string_view kUpdateTitle = " Korvane Update";
inline constexpr std::string_view kConnectionFailedMessage =
    "A connection could not made at this time.\r\nPlease try again later.";
inline constexpr std::string_view kNoNewerVersionMessage = "No newer version is available.";
inline constexpr std::string_view kUpdateQuestion = "Do you wish to update?";
inline constexpr std::string_view kDownloadUnderwayMessage =
    "An update is being downloaded. Its window shows how far it is.";

// The versions, and the notes under a heading when there are any.
std::string describeUpdate(std::string_view running, std::string_view fetched,
                           std::string_view notes);
std::string askToUpdate(std::string_view description);
// With `reason` (a step on this computer that failed) below, when there is one.
std::string updateFailedMessage(std::string_view site, std::string_view reason = {});

} // namespace korvane
