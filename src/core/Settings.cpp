/*
 * Reads and writes the program's settings through the store under the fixed application and
 * section names. Each read fetches text with a default, then a converter turns it into the typed
 * value; each write turns the value into its text form and hands it to the store.
 */
#include "core/Settings.h"

#include "core/Conversions.h"
#include "core/SettingKeys.h"

namespace korvane {

namespace {
// The converter returns an optional-like value; on failure the target is left as it was.
template <typename T, typename Convert>
bool assignConverted(const std::string& text, T& target, Convert convert) {
    const auto value = convert(text);
    if (!value)
        return false;
    target = *value;
    return true;
}
} // namespace

std::string Settings::text(std::string_view key, std::string_view defaultText) {
    return store_.getSetting(kApplicationName, kSettingsSection, key, defaultText);
}

std::string Settings::text(std::string_view key) {
    const SettingKey* known = findSettingKey(key);
    // Keys missing from the table, the further drives' flags and levels, default to "0"; computed
    // keys get their empty default.
    return text(key, known ? known->defaultText : std::string_view("0"));
}

bool Settings::assignBoolean(std::string_view key, std::string_view defaultText, bool& target) {
    return assignConverted(text(key, defaultText), target, toBool);
}

bool Settings::assignInt16(std::string_view key, std::string_view defaultText,
                           std::int16_t& target) {
    return assignConverted(text(key, defaultText), target, toInt16);
}

bool Settings::assignSingle(std::string_view key, std::string_view defaultText, float& target) {
    return assignConverted(text(key, defaultText), target, toSingle);
}

bool Settings::assignDate(std::string_view key, std::string_view defaultText, DateValue& target) {
    return assignConverted(text(key, defaultText), target, parseDateText);
}

bool Settings::flagTest(std::string_view key, std::string_view defaultText) {
    const auto number = toDouble(text(key, defaultText));
    return !number || *number == 1.0;
}

bool Settings::booleanTest(std::string_view key, std::string_view defaultText) {
    const auto value = toBool(text(key, defaultText));
    // True for a true boolean, false for a false one, and true when toBool yields nothing.
    return !value || *value;
}

void Settings::writeText(std::string_view key, std::string_view value) {
    store_.write(kApplicationName, kSettingsSection, key, value);
}

void Settings::writeBoolean(std::string_view key, bool value) {
    writeText(key, boolText(value));
}

void Settings::writeFlag(std::string_view key, bool value) {
    writeText(key, value ? "1" : "0");
}

void Settings::writeInteger(std::string_view key, int value) {
    writeText(key, std::to_string(value));
}

void Settings::writeSingle(std::string_view key, float value) {
    writeText(key, singleText(value));
}

// Stored in ISO form, which parseDateText in assignDate reads back.
void Settings::writeDate(std::string_view key, DateValue value) {
    writeText(key, isoDateText(value));
}

} // namespace korvane
