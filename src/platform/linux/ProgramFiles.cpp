/*
 * Locates a file that ships with the program by trying three folders around the running executable
 * in a fixed order.
 */
#include "platform/linux/ProgramFiles.h"

#include <unistd.h>

namespace korvane {

std::filesystem::path programFile(std::string_view name) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable /proc/self/exe, every candidate is resolved against the current folder.
    const auto folder = error ? std::filesystem::path(".") : self.parent_path();
    for (const auto& candidate :
         {folder / name, folder / ".." / name, folder / ".." / "libexec" / "korvane" / name})
        if (::access(candidate.c_str(), F_OK) == 0)
            return candidate;
    return folder / name;
}

} // namespace korvane
