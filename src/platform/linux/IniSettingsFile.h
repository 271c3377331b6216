#pragma once
// The settings store as one small INI file per application (named after it) in a folder
// ($XDG_CONFIG_HOME/Korvane/Korvane.ini for the program). A person can read and
// edit it: "[Section]" headers, "key=value" lines, ";" comments; in values "\n",
// "\r" and "\\" stand for a line break, a carriage return and a backslash.
//
// Every write locks the folder's lock file, re-reads the file, changes the one key
// and replaces the file by renaming a fully written temporary file over it, so a
// write lands whole or not at all and concurrent writers keep each other's keys.
// A damaged file is moved aside once and the program goes on with defaults.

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

    // $XDG_CONFIG_HOME/Korvane, or ~/.config/Korvane when unset.
    static std::filesystem::path defaultFolder();

    std::optional<std::string> read(std::string_view application, std::string_view section,
                                    std::string_view key) override;
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override;

    std::filesystem::path filePath(std::string_view application) const;

    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    using Contents = std::vector<Section>;

    // The file format, exposed for tests. parse fails (nullopt) on a damaged file.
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
    void complainOnce(const std::string& message);

    std::filesystem::path folder_;
    std::map<std::string, Cached> cache_;
    bool complained_ = false;
};

} // namespace korvane
