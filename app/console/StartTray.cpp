#include "ConsoleCommands.h"

#include "platform/linux/ProgramFiles.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace korvane {

int startTrayProgram(char* argv[]) {
    const auto path = programFile("korvane-tray");
    ::execv(path.c_str(), argv);
    std::cerr << "korvane: cannot start the tray program " << path << ": " << std::strerror(errno)
              << '\n';
    return 1;
}

} // namespace korvane
