#pragma once
// Downloaded installers in a new owner-only folder (mkdtemp) under the temporary
// directory, each started in a session of its own so that it outlives the program.

#include "platform/InstallerFiles.h"

#include <filesystem>

namespace korvane {

class LinuxInstallerFiles : public InstallerFiles {
public:
    // `temporaryRoot`: where the folders are made.
    explicit LinuxInstallerFiles(std::filesystem::path temporaryRoot = defaultTemporaryRoot());
    // $TMPDIR when it names an absolute path, else /tmp.
    static std::filesystem::path defaultTemporaryRoot();

    StoredInstaller store(std::string_view fileName, std::string_view bytes) override;
    std::string start(const std::string& path) override;
    void discard(const std::string& path) override;

private:
    std::filesystem::path root_;
};

} // namespace korvane
