#pragma once
// Every key of the settings store with its text form and its default.

#include <span>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::string_view kApplicationName = "Korvane";
inline constexpr std::string_view kSettingsSection = "Settings";
// Host of the built-in directory's default server (a national-standards stratum-1 server).
inline constexpr std::string_view kDefaultTimeServer = "time.nist.gov";

enum class SettingForm { BooleanText, FlagNumber, Integer, Position, DateTime, PlainText };

struct SettingKey {
    std::string_view name;
    SettingForm form;
    // The default as stored text; empty with `computed` set when the reader works it
    // out at the time of reading (dates relative to now, window placements).
    std::string_view defaultText;
    bool computed = false;
};

// The fixed keys. Drive keys of further fixed drives are built by driveShowKey and
// driveLevelKey and default like the fixed show flags and levels ("0").
std::span<const SettingKey> settingKeys();
const SettingKey* findSettingKey(std::string_view name);

std::string driveShowKey(char driveLetter);  // "ShowEDrive"
std::string driveLevelKey(char driveLetter); // "LevelEDrive"

} // namespace korvane
