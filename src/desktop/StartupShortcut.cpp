/*
 * Writes, reads and removes the user's autostart desktop entry for the program. execArgument
 * quotes the path for the Exec key and escapes it again as a string value; entrySwitchedOff reads
 * only the [Desktop Entry] group for Hidden=true or the autostart-enabled key set to false.
 * StartupShortcut ties these to the autostart folders: the option is on while a user entry exists
 * that is not switched off, and removal writes a hiding copy when a system-wide entry of the same
 * name exists.
 */
#include "desktop/StartupShortcut.h"

#include <sstream>

namespace korvane {

namespace {

// The Exec value is a string value too: its backslashes are escaped once more.
std::string escapeStringValue(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

} // namespace

std::string execArgument(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        // Inside double quotes these four characters need a backslash, and % is doubled for Exec's
        // field codes; a path a$b becomes "a\$b", and the second escaping then doubles that
        // backslash.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return escapeStringValue(quoted + "\"");
}

std::string autostartEntry(const std::string& programPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Korvane\n"
           "Comment=System monitor and clock synchronisation in the notification area\n"
           "Exec=" +
           execArgument(programPath) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool entrySwitchedOff(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    bool inMainGroup = false;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        // Each group header decides whether the keys after it count; only keys under [Desktop
        // Entry] are checked.
        if (line.starts_with('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if ((key == "Hidden" && value == "true") ||
            (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return true;
    }
    return false;
}

bool StartupShortcut::exists() const {
    const auto entry = folders_.userEntry(kAutostartFileName);
    return entry && !entrySwitchedOff(*entry);
}

// The new entry replaces any older one, a hiding one included, in a single step.
std::string StartupShortcut::create() {
    if (folders_.writeUserEntry(kAutostartFileName, autostartEntry(programPath_)))
        return {};
    return "Unable to create shortcut for " + programPath_ + ".";
}

std::string StartupShortcut::remove() {
    const bool removed =
        folders_.systemEntryExists(kAutostartFileName)
            ? folders_.writeUserEntry(kAutostartFileName,
                                      autostartEntry(programPath_) + "Hidden=true\n")
            : folders_.removeUserEntry(kAutostartFileName);
    if (removed)
        return {};
    return "Unable to remove shortcut for " + programPath_ + ".";
}

} // namespace korvane
