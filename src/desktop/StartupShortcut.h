#pragma once
// "Run program at StartUp": the option is the user's autostart entry itself. It is on
// while the entry exists and is not switched off; removing it also hides a system-wide
// entry of the same name, so that no copy starts the program.

#include "platform/AutostartFolders.h"

#include <string>

namespace korvane {

inline constexpr const char* kAutostartFileName = "korvane.desktop";

// `path` as one argument of a desktop entry's Exec key, quoted and escaped.
std::string execArgument(const std::string& path);
// The entry that starts `programPath` with the session.
std::string autostartEntry(const std::string& programPath);
// True for an entry that says Hidden=true or X-GNOME-Autostart-enabled=false.
bool entrySwitchedOff(const std::string& text);

class StartupShortcut {
public:
    // `programPath`: the absolute path of the korvane command.
    StartupShortcut(AutostartFolders& folders, std::string programPath)
        : folders_(folders), programPath_(std::move(programPath)) {}

    bool exists() const;
    // Writes the entry; on failure returns the message for the user, else "".
    std::string create();
    // Removes the entry (hiding a system-wide one); on failure returns the message for
    // the user, else "".
    std::string remove();

private:
    AutostartFolders& folders_;
    std::string programPath_;
};

} // namespace korvane
