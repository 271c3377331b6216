#pragma once
// XDG autostart folders: $XDG_CONFIG_HOME/autostart (else ~/.config/autostart) for the
// user, and autostart under each folder of $XDG_CONFIG_DIRS (else /etc/xdg).

#include "platform/AutostartFolders.h"

#include <filesystem>
#include <vector>

namespace korvane {

class LinuxAutostartFolders : public AutostartFolders {
public:
    LinuxAutostartFolders(std::filesystem::path userFolder,
                          std::vector<std::filesystem::path> systemFolders)
        : userFolder_(std::move(userFolder)), systemFolders_(std::move(systemFolders)) {}
    static LinuxAutostartFolders fromEnvironment();

    std::optional<std::string> userEntry(const std::string& fileName) const override;
    bool systemEntryExists(const std::string& fileName) const override;
    // Through a temporary file renamed into place, so a session never reads half an entry.
    bool writeUserEntry(const std::string& fileName, const std::string& text) override;
    bool removeUserEntry(const std::string& fileName) override;

private:
    std::filesystem::path userFolder_;
    std::vector<std::filesystem::path> systemFolders_;
};

// The absolute path of the korvane command: beside the running program in the build
// tree, in bin/ of the prefix once installed (with korvane-tray in libexec/korvane).
std::string korvaneCommandPath();

} // namespace korvane
