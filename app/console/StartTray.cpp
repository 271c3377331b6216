/*
 * Replaces this process by the korvane-tray executable; execv returns only when that fails, so the
 * lines after it run only then and report errno.
 */
#include "ConsoleCommands.h"

#include "core/Log.h"
#include "platform/linux/ProgramFiles.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace korvane {

int startTrayProgram(char* argv[]) {
    const auto path = programFile("korvane-tray");
    ::execv(path.c_str(), argv);
    logError("cannot start the tray program " + path.string() + ": " + std::strerror(errno));
    return 1;
}

} // namespace korvane
