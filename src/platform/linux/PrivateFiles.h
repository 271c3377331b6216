#pragma once
// Files only their user may touch, in a folder of the user's own: created
// exclusively and never through a symbolic link that someone else could have planted.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace korvane {

// Creates `folder` owner-only (its missing parents as usual). Empty when the folder
// exists and belongs to the effective user, else why it cannot be used.
std::string makeOwnFolder(const std::filesystem::path& folder);
// Why an existing `folder` is not the effective user's own; empty when it is or when
// it does not exist.
std::string foreignFolderProblem(const std::filesystem::path& folder);

// Why `folder` is not a private folder: a real folder (no link) of the effective
// user's that nobody else may write; empty when it is one.
std::string privateFolderProblem(const std::filesystem::path& folder);
// Where the program may keep private files, best first: $XDG_RUNTIME_DIR, then
// `fallbacks`, then $XDG_CACHE_HOME/Korvane or else ~/.cache/Korvane (only absolute
// values of the variables count).
std::vector<std::filesystem::path>
privateFolderCandidates(const std::vector<std::filesystem::path>& fallbacks = {});
// The first of `candidates` that is, or is made, a private folder and passes `check`
// (empty when it does); empty with `problem` set when none is.
std::filesystem::path
firstPrivateFolder(const std::vector<std::filesystem::path>& candidates, std::string& problem,
                   const std::function<std::string(const std::filesystem::path&)>& check = {});

// An exclusive lock on a lock file, held for the object's lifetime. The file is opened
// without following links and, when missing, created exclusively.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

// "<file>.tmp-<process id>": the temporary file this process writes `file` through.
std::filesystem::path temporaryFor(const std::filesystem::path& file);
// Creates `path` anew for writing, exclusively and not through a link; whatever was
// left under that name goes first. A descriptor, or -1 with errno set.
int createExclusive(const std::filesystem::path& path);
// Removes the temporary files of `file` whose writing process no longer runs.
void removeStaleTemporaries(const std::filesystem::path& file);

} // namespace korvane
