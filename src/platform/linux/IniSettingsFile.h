#pragma once
// The settings store as one small INI file per application (named after it) in a folder
// ($XDG_CONFIG_HOME/Korvane/Korvane.ini for the program). A person can read and
// edit it: "[Section]" headers, "key=value" lines, ";" comments; in values "\n",
// "\r" and "\\" stand for a line break, a carriage return and a backslash, and "\s"
// and "\t" for a blank or tab that starts or ends a value.
//
// The file is read as a person means it: a byte-order mark is skipped, blanks around
// section names, keys and values are trimmed, and a line that is no "key = value"
// (a comment, a stray word) is ignored and written back as it was. Only a file that
// is no text at all (it holds NUL bytes) is moved aside, once, and the program goes
// on with defaults. A file that is not a regular file or is larger than a few MiB is
// refused and never overwritten.
//
// Every write locks the folder's lock file, re-reads the file, changes the one key
// and replaces the file by renaming a fully written temporary file over it, so a
// write lands whole or not at all and concurrent writers keep each other's keys.
// A Korvane.ini that is a symbolic link is written through to the link's target.
// The folder is created owner-only and a folder owned by another user is not used;
// the lock and temporary files are created exclusively, never through a link, and
// temporary files left by writers that died are removed.

#include "platform/SettingsStore.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

class IniSettingsFile : public SettingsStore {
public:
    explicit IniSettingsFile(std::filesystem::path folder);

    // $XDG_CONFIG_HOME/Korvane, or ~/.config/Korvane when unset, the home folder
    // taken from the password database when HOME is unset too.
    static std::filesystem::path defaultFolder();

    std::optional<std::string> read(std::string_view application, std::string_view section,
                                    std::string_view key) override;
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override;

    std::filesystem::path filePath(std::string_view application) const;

    struct Entry {
        std::string key;
        std::string value;
        // A line that is no key = value, written back as it stands (key and value empty).
        std::optional<std::string> keptLine;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    struct Contents {
        std::vector<Entry> leadingLines; // kept lines before the first section
        std::vector<Section> sections;
    };

    // The file format, exposed for tests. parse fails (nullopt) on a file that is no text.
    static std::optional<Contents> parse(std::string_view text);
    static std::string serialize(const Contents& contents);

private:
    struct Cached {
        std::string signature;
        Contents contents;
        bool unreadable = false; // the file exists but could not be read
    };

    // The file's contents, re-read only when the file changed (or always without the cache).
    const Contents& load(std::string_view application, bool useCache);
    // Whether the folder is the user's own (or absent); complains when it is not.
    bool folderIsOwn();
    void complainOnce(const std::string& message);

    std::filesystem::path folder_;
    std::map<std::string, Cached> cache_;
    bool complained_ = false;
};

} // namespace korvane
