#pragma once
// Writing files whole: every byte of a buffer to a descriptor, and a file replaced at
// once (a reader sees the old text or the new, never a part).

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace korvane {

// Writes all of `bytes`, going on after interruptions; false on an error (errno set).
bool writeAll(int fd, std::string_view bytes);
// Makes a rename in `folder` durable.
void syncFolder(const std::filesystem::path& folder);
// What may stand at the place of the file replaced.
enum class Replaces {
    AnyEntry,
    // A regular file or nothing: a device, a FIFO, a socket, a folder or a symbolic link
    // (never followed) is refused, as a path a user names may be any of them.
    RegularFileOnly,
};

// Writes `text` to a new file beside `file` with `mode`, flushes it and renames it over
// `file`. "" when done, else what failed.
std::string replaceFile(const std::filesystem::path& file, std::string_view text, mode_t mode,
                        Replaces replaces = Replaces::AnyEntry);

} // namespace korvane
