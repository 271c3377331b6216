#pragma once
// Files that come with the program: beside it in the build tree, in its library folder
// (libexec/korvane) once installed.

#include <filesystem>
#include <string_view>

namespace korvane {

// The first of: beside this program, one folder up, ../libexec/korvane; that name beside
// this program when none exists.
std::filesystem::path programFile(std::string_view name);

} // namespace korvane
