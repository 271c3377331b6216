#pragma once
// Addresses in the release folder, and the site named for a manual download.

#include <string>
#include <string_view>

namespace korvane {

// The folder in lower case, "/" unless it already ends with one, the file name in
// lower case; then every space removed.
std::string updateFileUrl(std::string_view folder, std::string_view fileName);

// Only https addresses are fetched.
bool isHttpsUrl(std::string_view url);

// The folder without everything up to and including the first "//", and cut after
// its first ".com" (in any case) when it has one.
std::string manualDownloadSite(std::string_view folder);

} // namespace korvane
