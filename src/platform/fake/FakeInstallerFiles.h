#pragma once
// Stored installers in memory: each store gets a folder of its own, starts and
// discards are recorded, and storing or starting can be made to fail.

#include "platform/InstallerFiles.h"

#include <map>
#include <string>
#include <vector>

namespace korvane {

class FakeInstallerFiles : public InstallerFiles {
public:
    StoredInstaller store(std::string_view fileName, std::string_view bytes) override {
        if (!storeProblem.empty())
            return {{}, storeProblem};
        const std::string path =
            "/tmp/korvane-update-" + std::to_string(++folders_) + "/" + std::string(fileName);
        files[path] = std::string(bytes);
        return {path, {}};
    }
    std::string start(const std::string& path) override {
        if (!files.contains(path))
            return "no such file";
        if (startProblem.empty())
            started.push_back(path);
        return startProblem;
    }
    void discard(const std::string& path) override {
        files.erase(path);
        discarded.push_back(path);
    }

    std::string storeProblem;
    std::string startProblem;
    std::map<std::string, std::string> files;
    std::vector<std::string> started;
    std::vector<std::string> discarded;

private:
    int folders_ = 0;
};

} // namespace korvane
