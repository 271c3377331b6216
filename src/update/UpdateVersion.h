#pragma once
// Version texts as the release folder publishes them: decimal numbers joined by ".",
// compared as numbers part by part (3.10 is newer than 3.3).

#include <string>
#include <string_view>

namespace korvane {

// The running program's "major.minor".
std::string runningVersion();

// The version a fetched version file names: its text without trailing white space, so
// a file that ends in a line break names the same version.
std::string_view namedVersion(std::string_view fetched);

// Whether `fetched` names a newer version than `running`. Missing parts count as 0.
// A text of 9 characters or more, or one that does not read as numbers, is never newer.
bool isNewerVersion(std::string_view fetched, std::string_view running);

} // namespace korvane
