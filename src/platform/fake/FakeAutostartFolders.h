/*
 * A test double for autostart folders. User entries live in a map from file name to text and
 * system entries in a set, while `writable` decides whether writes and removals take effect.
 */
#pragma once

#include "platform/AutostartFolders.h"

#include <map>
#include <set>

namespace korvane {

class FakeAutostartFolders : public AutostartFolders {
public:
    std::map<std::string, std::string> user;
    std::set<std::string> system;
    bool writable = true;

    std::optional<std::string> userEntry(const std::string& fileName) const override {
        const auto found = user.find(fileName);
        return found == user.end() ? std::nullopt : std::optional(found->second);
    }
    bool systemEntryExists(const std::string& fileName) const override {
        return system.count(fileName) > 0;
    }
    bool writeUserEntry(const std::string& fileName, const std::string& text) override {
        if (writable)
            user[fileName] = text;
        return writable;
    }
    bool removeUserEntry(const std::string& fileName) override {
        if (writable)
            user.erase(fileName);
        // A refused removal still reports success when the entry was already absent.
        return writable || !user.count(fileName);
    }
};

} // namespace korvane
