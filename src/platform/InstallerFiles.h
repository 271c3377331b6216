#pragma once
// Where a downloaded installer waits for its signature check, and how it is started:
// each download gets a fresh folder of its own that only the user may enter, so no
// other user can plant or swap the file, and nothing left from an earlier run is used;
// the file started is the one stored, never what a path leads to by then.

#include <string>
#include <string_view>

namespace korvane {

struct StoredInstaller {
    // Empty when the file could not be written.
    std::string path;
    std::string problem;
};

class InstallerFiles {
public:
    virtual ~InstallerFiles() = default;
    // Writes `bytes` as a new file `fileName` (a plain name) in a new owner-only folder.
    virtual StoredInstaller store(std::string_view fileName, std::string_view bytes) = 0;
    // Makes the stored file executable by its owner and starts it detached from the
    // program, with every signal at its default. Empty when it runs, else why not.
    virtual std::string start(const std::string& path) = 0;
    // Deletes the stored file and its folder.
    virtual void discard(const std::string& path) = 0;
};

} // namespace korvane
