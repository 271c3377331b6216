#pragma once
// Whole small files read in one go, as the kernel's /proc and /sys files want it, and
// files a user can point the program at, read with care.

#include "platform/linux/KernelFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// A kernel file read once, within the bound of its kind (see KernelFile).
std::optional<std::string> readFileText(const std::filesystem::path& path, KernelFileKind kind);
// A single value's first line without its line break and surrounding blanks.
std::optional<std::string> readFileLine(const std::filesystem::path& path);
// A single value as a whole number.
std::optional<long long> readFileNumber(const std::filesystem::path& path);
// A text's first line, without its surrounding blanks, as a whole number.
std::optional<long long> wholeNumber(std::string_view text);

// Files named by the user (zone files, settings) stay far below this.
inline constexpr std::size_t kMaxUserFileBytes = 4u << 20;

// A regular file of at most `maxBytes`. It is opened without blocking, so a FIFO or a
// device is refused instead of waited on or read without end. On failure `problem`
// says why, naming the file.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& problem);

// The next line of `text` from `position`, which moves past it.
std::string_view nextLine(std::string_view text, std::size_t& position);

} // namespace korvane
