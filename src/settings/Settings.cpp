/*
 * Reads and writes settings as text through the store under the application name and settings
 * section, converting with the core conversions. A read falls back to the key's table default, or
 * to the caller's computed default for a computed key. The assign methods all go through one
 * helper that writes the target only on success.
 */
#include "settings/Settings.h"

#include "core/Conversions.h"

namespace korvane {

namespace {
// Convert returns an optional-like value; an empty one leaves target untouched and returns false.
template <typename T, typename Convert>
bool assignConverted(const std::string& text, T& target, Convert convert) {
    const auto value = convert(text);
    if (!value)
        return false;
    target = *value;
    return true;
}
} // namespace

std::string Settings::text(const SettingKey& key, std::string_view computedDefault) {
    return store_.getSetting(kApplicationName, kSettingsSection, key.name,
                             key.computed ? computedDefault : key.defaultText);
}

bool Settings::assignBoolean(const SettingKey& key, bool& target) {
    return assignConverted(text(key), target, toBool);
}

bool Settings::assignInt16(const SettingKey& key, std::int16_t& target) {
    return assignConverted(text(key), target, toInt16);
}

bool Settings::assignSingle(const SettingKey& key, float& target,
                            std::string_view computedDefault) {
    return assignConverted(text(key, computedDefault), target, toSingle);
}

bool Settings::assignDate(const SettingKey& key, DateValue& target,
                          std::string_view computedDefault) {
    return assignConverted(text(key, computedDefault), target, parseDateText);
}

bool Settings::flagTest(const SettingKey& key) {
    const auto number = toDouble(text(key));
    // "1" and "1.0" give true, "0" and "2" give false, and text that is no number gives true.
    return !number || *number == 1.0;
}

bool Settings::booleanTest(const SettingKey& key) {
    const auto value = toBool(text(key));
    // A text that converts to false is the only way to fail this test.
    return !value || *value;
}

void Settings::writeText(const SettingKey& key, std::string_view value) {
    store_.write(kApplicationName, kSettingsSection, key.name, value);
}

void Settings::writeBoolean(const SettingKey& key, bool value) {
    writeText(key, boolText(value));
}

void Settings::writeFlag(const SettingKey& key, bool value) {
    writeText(key, value ? "1" : "0");
}

void Settings::writeInteger(const SettingKey& key, int value) {
    writeText(key, std::to_string(value));
}

void Settings::writeSingle(const SettingKey& key, float value) {
    writeText(key, singleText(value));
}

void Settings::writeDate(const SettingKey& key, DateValue value) {
    writeText(key, isoDateText(value));
}

} // namespace korvane
