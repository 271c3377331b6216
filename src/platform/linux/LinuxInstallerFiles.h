#pragma once
// Downloaded installers in a new owner-only folder (mkdtemp) under a private folder of
// the user's own where programs may run: $XDG_RUNTIME_DIR, else the user's cache folder.
// The stored file stays open from its writing to its start, which runs exactly that
// file through the descriptor (never a path someone could swap), in a session of its
// own so that it outlives the program.

#include "platform/InstallerFiles.h"
#include "platform/linux/PrivateFiles.h"

#include <filesystem>
#include <map>
#include <vector>

namespace korvane {

class LinuxInstallerFiles : public InstallerFiles {
public:
    // `roots`: where the folders may be made, the first usable one taken.
    explicit LinuxInstallerFiles(
        std::vector<std::filesystem::path> roots = privateFolderCandidates());
    ~LinuxInstallerFiles() override;
    LinuxInstallerFiles(const LinuxInstallerFiles&) = delete;
    LinuxInstallerFiles& operator=(const LinuxInstallerFiles&) = delete;

    StoredInstaller store(std::string_view fileName, std::string_view bytes) override;
    std::string start(const std::string& path) override;
    void discard(const std::string& path) override;

private:
    std::vector<std::filesystem::path> roots_;
    // The stored files, open for reading, by path.
    std::map<std::string, int> open_;
};

} // namespace korvane
