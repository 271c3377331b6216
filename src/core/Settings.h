#pragma once
// The program's settings (application "Korvane", section "Settings") with the text
// forms of each value. A read names its default; a conversion that fails leaves the
// assigned value as it was, and a yes-or-no test on it counts as passed, so the
// action it guards is taken.

#include "core/DateValue.h"
#include "platform/SettingsStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

class Settings {
public:
    explicit Settings(SettingsStore& store) : store_(store) {}

    std::string text(std::string_view key, std::string_view defaultText);
    // With the table's default ("" where the default is computed; "0" for keys outside
    // the table, which are the further drives' show flags and levels).
    std::string text(std::string_view key);

    // Each assigns the converted value and returns true, or leaves it and returns false.
    bool assignBoolean(std::string_view key, std::string_view defaultText, bool& target);
    bool assignInt16(std::string_view key, std::string_view defaultText, std::int16_t& target);
    bool assignSingle(std::string_view key, std::string_view defaultText, float& target);
    bool assignDate(std::string_view key, std::string_view defaultText, DateValue& target);

    // A flag number's test: on when it reads exactly 1; passed when it is no number.
    bool flagTest(std::string_view key, std::string_view defaultText);
    // A boolean text's test: its value; passed when it is no boolean.
    bool booleanTest(std::string_view key, std::string_view defaultText);

    void writeText(std::string_view key, std::string_view value);
    void writeBoolean(std::string_view key, bool value); // "True" / "False"
    void writeFlag(std::string_view key, bool value);    // "1" / "0"
    void writeInteger(std::string_view key, int value);
    void writeSingle(std::string_view key, float value);
    void writeDate(std::string_view key, DateValue value);

    SettingsStore& store() { return store_; }

private:
    SettingsStore& store_;
};

} // namespace korvane
