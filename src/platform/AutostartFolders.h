#pragma once
// The desktop session's autostart entries (XDG autostart): the user's own folder, and
// the system-wide folders whose entries a user entry of the same name overrides.

#include <optional>
#include <string>

namespace korvane {

class AutostartFolders {
public:
    virtual ~AutostartFolders() = default;
    // The text of the user's entry `fileName` ("korvane.desktop"), if there is one.
    virtual std::optional<std::string> userEntry(const std::string& fileName) const = 0;
    virtual bool systemEntryExists(const std::string& fileName) const = 0;
    // Replaces the user's entry as a whole, creating the folder; false on failure.
    virtual bool writeUserEntry(const std::string& fileName, const std::string& text) = 0;
    // False when the entry is still there; a missing entry is no failure.
    virtual bool removeUserEntry(const std::string& fileName) = 0;
};

} // namespace korvane
