#pragma once
// Settings kept in memory, for tests: same shape and key rules as the real store.

#include "platform/SettingsStore.h"

#include <map>
#include <string>
#include <tuple>

namespace korvane {

class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> read(std::string_view application, std::string_view section,
                                    std::string_view key) override;
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override;

    int writeCount() const { return writes_; }

private:
    struct Stored {
        std::string key; // as the writer spelled it
        std::string value;
    };
    std::map<std::tuple<std::string, std::string, std::string>, Stored> values_;
    int writes_ = 0;
};

} // namespace korvane
