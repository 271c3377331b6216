#include "core/SettingKeys.h"

#include "core/Conversions.h"

#include <array>
#include <cctype>

namespace korvane {

namespace {
using F = SettingForm;
constexpr std::array kKeys{
    SettingKey{"Defined", F::PlainText, ""},
    SettingKey{"ShowSplash", F::FlagNumber, "1"},
    SettingKey{"VersionCheck", F::BooleanText, "True"},
    // The menu check mark defaults to on, the decision to open the window to off.
    SettingKey{"ShowStatsAtStartup", F::FlagNumber, "1"},
    SettingKey{"ShowOnTop", F::FlagNumber, "1"},
    SettingKey{"ShowTransparent", F::BooleanText, "True"},
    SettingKey{"TransparentLevel", F::Integer, "75"},
    SettingKey{"UseHotkey", F::BooleanText, "True"},
    SettingKey{"ShowMonitorBalloon", F::BooleanText, "True"},
    SettingKey{"ShowQuickDisplay", F::BooleanText, "True"},
    SettingKey{"ShowExitPrompt", F::BooleanText, "True"},
    SettingKey{"MonitorLevels", F::BooleanText, "False"},
    SettingKey{"ShowCPU", F::FlagNumber, "0"},
    SettingKey{"ShowPhysMem", F::FlagNumber, "0"},
    SettingKey{"ShowVirtMem", F::FlagNumber, "0"},
    SettingKey{"ShowSysRsrc", F::FlagNumber, "0"},
    SettingKey{"ShowGDIRsrc", F::FlagNumber, "0"},
    SettingKey{"ShowUserRsrc", F::FlagNumber, "0"},
    SettingKey{"ShowBattery", F::FlagNumber, "0"},
    SettingKey{"ShowCDrive", F::FlagNumber, "0"},
    SettingKey{"LevelCPU", F::Integer, "0"},
    SettingKey{"LevelPhysMem", F::Integer, "0"},
    SettingKey{"LevelVirtMem", F::Integer, "0"},
    SettingKey{"LevelSysRsrc", F::Integer, "0"},
    SettingKey{"LevelGDIRsrc", F::Integer, "0"},
    SettingKey{"LevelUserRsrc", F::Integer, "0"},
    SettingKey{"LevelBattery", F::Integer, "0"},
    SettingKey{"LevelCDrive", F::Integer, "0"},
    SettingKey{"TimeServer", F::PlainText, kDefaultTimeServer},
    SettingKey{"TimeSyncOnStart", F::BooleanText, "False"},
    SettingKey{"AutoSyncDays", F::Integer, "7"},
    SettingKey{"PreviousAutoSync", F::DateTime, "", true},
    SettingKey{"UpdateCheckLast", F::DateTime, "", true},
    SettingKey{"MainLeft", F::Position, "0"},
    SettingKey{"MainTop", F::Position, "", true},
    SettingKey{"FirstTimePosition", F::PlainText, "No"},
    SettingKey{"SyncLeft", F::Position, "", true},
    SettingKey{"SyncTop", F::Position, "", true},
};

std::string driveKey(std::string_view prefix, char driveLetter) {
    return std::string(prefix) +
           static_cast<char>(std::toupper(static_cast<unsigned char>(driveLetter))) + "Drive";
}
} // namespace

std::span<const SettingKey> settingKeys() {
    return kKeys;
}

const SettingKey* findSettingKey(std::string_view name) {
    for (const auto& key : kKeys)
        if (equalsIgnoreCase(key.name, name))
            return &key;
    return nullptr;
}

std::string driveShowKey(char driveLetter) {
    return driveKey("Show", driveLetter);
}
std::string driveLevelKey(char driveLetter) {
    return driveKey("Level", driveLetter);
}

} // namespace korvane
