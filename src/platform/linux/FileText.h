#pragma once
// Whole small files read in one go, as the kernel's /proc and /sys files want it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

std::optional<std::string> readFileText(const std::filesystem::path& path);
// The file's first line without its line break and surrounding blanks.
std::optional<std::string> readFileLine(const std::filesystem::path& path);
// The file's content as a whole number.
std::optional<long long> readFileNumber(const std::filesystem::path& path);

// The next line of `text` from `position`, which moves past it.
std::string_view nextLine(std::string_view text, std::size_t& position);

} // namespace korvane
