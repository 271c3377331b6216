/*
 * Finds the XDG autostart folders from the environment, then reads, looks up, writes and removes
 * entries in them. fromEnvironment resolves the folders once, and an empty user folder makes each
 * user-entry operation report no entry or failure. korvaneCommandPath finds the program that such
 * an entry should name.
 */
#include "platform/linux/LinuxAutostartFolders.h"

#include "platform/linux/FileText.h"
#include "platform/linux/FileWriting.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace korvane {

namespace {

constexpr std::size_t kMaxEntryBytes = 64 * 1024;

// A relative XDG_CONFIG_HOME is ignored and $HOME/.config is used instead. With neither variable
// usable, the empty path leaves no user folder.
fs::path configHome() {
    const char* configured = std::getenv("XDG_CONFIG_HOME");
    if (configured && *configured == '/')
        return configured;
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) / ".config" : fs::path();
}

// Relative entries are dropped, so "/opt/xdg::etc" yields only /opt/xdg/autostart. An unset or
// empty variable falls back to /etc/xdg.
std::vector<fs::path> configDirs() {
    const char* configured = std::getenv("XDG_CONFIG_DIRS");
    std::vector<fs::path> folders;
    std::istringstream list(configured && *configured ? configured : "/etc/xdg");
    std::string folder;
    while (std::getline(list, folder, ':'))
        if (folder.starts_with('/'))
            folders.push_back(fs::path(folder) / "autostart");
    return folders;
}

} // namespace

LinuxAutostartFolders LinuxAutostartFolders::fromEnvironment() {
    const fs::path home = configHome();
    return LinuxAutostartFolders(home.empty() ? fs::path() : home / "autostart", configDirs());
}

// The reason text from readRegularFile is dropped here. With no user folder there is no entry.
std::optional<std::string> LinuxAutostartFolders::userEntry(const std::string& fileName) const {
    std::string problem;
    return userFolder_.empty() ? std::nullopt
                               : readRegularFile(userFolder_ / fileName, kMaxEntryBytes, problem);
}

// An error while testing one folder counts as absence there, and the search goes on to the next
// folder.
bool LinuxAutostartFolders::systemEntryExists(const std::string& fileName) const {
    std::error_code error;
    for (const fs::path& folder : systemFolders_)
        if (fs::exists(folder / fileName, error))
            return true;
    return false;
}

bool LinuxAutostartFolders::writeUserEntry(const std::string& fileName, const std::string& text) {
    if (userFolder_.empty())
        return false;
    std::error_code error;
    // A failure here is not checked; only replaceFile's result decides the outcome.
    fs::create_directories(userFolder_, error);
    return replaceFile(userFolder_ / fileName, text, 0644).empty();
}

// An entry that is already gone counts as removed, as does having no user folder at all.
bool LinuxAutostartFolders::removeUserEntry(const std::string& fileName) {
    return userFolder_.empty() || ::unlink((userFolder_ / fileName).c_str()) == 0 ||
           errno == ENOENT;
}

std::string korvaneCommandPath() {
    std::error_code error;
    // /proc/self/exe links to the running program. When it cannot be read, the bare command name
    // is returned.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return "korvane";
    const fs::path folder = self.parent_path();
    // The program's own folder is tried first, then ../../bin from it. For example,
    // /usr/libexec/korvane/korvane-tray gives /usr/bin/korvane.
    for (const fs::path& candidate : {folder / "korvane", folder / ".." / ".." / "bin" / "korvane"})
        if (::access(candidate.c_str(), X_OK) == 0)
            return fs::weakly_canonical(candidate, error).string();
    return self.string();
}

} // namespace korvane
