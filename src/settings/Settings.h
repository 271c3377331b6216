#pragma once
// The program's settings (application "Korvane", section "Settings") with the text
// forms of each value. A read names its default; a conversion that fails leaves the
// assigned value as it was, and a yes-or-no test on it counts as passed, so the
// action it guards is taken.

#include "core/DateValue.h"
#include "core/SettingKeys.h"
#include "platform/SettingsStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

class Settings {
public:
    explicit Settings(SettingsStore& store) : store_(store) {}

    // Each read takes the key's default from the table; a key whose default is computed
    // at the time of reading takes it from `computedDefault`.
    std::string text(const SettingKey& key, std::string_view computedDefault = {});

    // Each assigns the converted value and returns true, or leaves it and returns false.
    bool assignBoolean(const SettingKey& key, bool& target);
    bool assignInt16(const SettingKey& key, std::int16_t& target);
    bool assignSingle(const SettingKey& key, float& target, std::string_view computedDefault = {});
    bool assignDate(const SettingKey& key, DateValue& target,
                    std::string_view computedDefault = {});

    // A flag number's test: on when it reads exactly 1; passed when it is no number.
    bool flagTest(const SettingKey& key);
    // A boolean text's test: its value; passed when it is no boolean.
    bool booleanTest(const SettingKey& key);

    void writeText(const SettingKey& key, std::string_view value);
    void writeBoolean(const SettingKey& key, bool value); // "True" / "False"
    void writeFlag(const SettingKey& key, bool value);    // "1" / "0"
    void writeInteger(const SettingKey& key, int value);
    void writeSingle(const SettingKey& key, float value);
    void writeDate(const SettingKey& key, DateValue value);

    SettingsStore& store() { return store_; }

private:
    SettingsStore& store_;
};

} // namespace korvane
