#pragma once
// Per-user store of text values in three levels: application, section, key. Keys
// compare without regard to letter case and keep the spelling of their writer.

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> read(std::string_view application, std::string_view section,
                                            std::string_view key) = 0;
    virtual void write(std::string_view application, std::string_view section, std::string_view key,
                       std::string_view value) = 0;

    // The stored text, or the default when the key is missing.
    std::string getSetting(std::string_view application, std::string_view section,
                           std::string_view key, std::string_view defaultText) {
        auto value = read(application, section, key);
        return value ? *value : std::string(defaultText);
    }
};

} // namespace korvane
