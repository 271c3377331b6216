#include "ConsoleCommands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace korvane {

namespace {
// Beside this program in the build tree, in the library folder once installed.
std::filesystem::path trayProgramPath() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto folder = error ? std::filesystem::path(".") : self.parent_path();
    for (const auto& candidate :
         {folder / "korvane-tray", folder / ".." / "libexec" / "korvane" / "korvane-tray"})
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    return folder / "korvane-tray";
}
} // namespace

int startTrayProgram(char* argv[]) {
    const auto path = trayProgramPath();
    ::execv(path.c_str(), argv);
    std::cerr << "korvane: cannot start the tray program " << path << ": " << std::strerror(errno)
              << '\n';
    return 1;
}

} // namespace korvane
