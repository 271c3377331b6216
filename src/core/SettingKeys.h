#pragma once
// Every key of the settings store with its text form and its default. Code names a
// key through the constants below, never through a text of its own, so each key's
// spelling and default live here once.

#include <span>
#include <string_view>

namespace korvane {

inline constexpr std::string_view kApplicationName = "Korvane";
inline constexpr std::string_view kSettingsSection = "Settings";
// Letters of the further fixed drives, one key per letter ("D" to "Z") holding the
// identity of the filesystem that has it.
inline constexpr std::string_view kDriveLetterSection = "Drives";
// Host of the built-in directory's default server (a national-standards stratum-1 server).
inline constexpr std::string_view kDefaultTimeServer = "time.nist.gov";
// The project's release folder, and the base64 line of the public key its releases are
// signed with; a user's own mirror names its own.
inline constexpr std::string_view kDefaultUpdateUrl = "https://www.korvane.org/downloads";
inline constexpr std::string_view kProjectPublicKey =
    "RWQgmwRYiBO1VPRhqnMQTdty+ok0/GRDA6b4N8NGy8Mr1qVKjMFyZpYS";

// What `Defined` and `FirstTimePosition` hold once set.
inline constexpr std::string_view kStoredYes = "Yes";

enum class SettingForm { BooleanText, FlagNumber, Integer, Position, DateTime, PlainText };

struct SettingKey {
    std::string_view name;
    SettingForm form;
    // The default as stored text; empty with `computed` set when the reader works it
    // out at the time of reading (dates relative to now, window placements) and
    // passes it with the read.
    std::string_view defaultText;
    bool computed = false;
};

namespace keys {
using F = SettingForm;
inline constexpr SettingKey Defined{"Defined", F::PlainText, ""};
inline constexpr SettingKey ShowSplash{"ShowSplash", F::FlagNumber, "1"};
inline constexpr SettingKey VersionCheck{"VersionCheck", F::BooleanText, "True"};
// The menu check mark defaults to on; the decision to open the window reads the same
// key through ShowStatsAtStartupDecision, which defaults to off.
inline constexpr SettingKey ShowStatsAtStartup{"ShowStatsAtStartup", F::FlagNumber, "1"};
inline constexpr SettingKey ShowStatsAtStartupDecision{"ShowStatsAtStartup", F::FlagNumber, "0"};
inline constexpr SettingKey ShowOnTop{"ShowOnTop", F::FlagNumber, "1"};
inline constexpr SettingKey ShowTransparent{"ShowTransparent", F::BooleanText, "True"};
inline constexpr SettingKey TransparentLevel{"TransparentLevel", F::Integer, "75"};
// Off: Ctrl+Shift+C is every terminal's copy key on Linux.
inline constexpr SettingKey UseHotkey{"UseHotkey", F::BooleanText, "False"};
inline constexpr SettingKey ShowMonitorBalloon{"ShowMonitorBalloon", F::BooleanText, "True"};
inline constexpr SettingKey ShowQuickDisplay{"ShowQuickDisplay", F::BooleanText, "True"};
inline constexpr SettingKey ShowExitPrompt{"ShowExitPrompt", F::BooleanText, "True"};
inline constexpr SettingKey MonitorLevels{"MonitorLevels", F::BooleanText, "False"};
inline constexpr SettingKey ShowCPU{"ShowCPU", F::FlagNumber, "0"};
inline constexpr SettingKey ShowPhysMem{"ShowPhysMem", F::FlagNumber, "0"};
inline constexpr SettingKey ShowVirtMem{"ShowVirtMem", F::FlagNumber, "0"};
inline constexpr SettingKey ShowSysRsrc{"ShowSysRsrc", F::FlagNumber, "0"};
inline constexpr SettingKey ShowGDIRsrc{"ShowGDIRsrc", F::FlagNumber, "0"};
inline constexpr SettingKey ShowUserRsrc{"ShowUserRsrc", F::FlagNumber, "0"};
inline constexpr SettingKey ShowBattery{"ShowBattery", F::FlagNumber, "0"};
inline constexpr SettingKey ShowCDrive{"ShowCDrive", F::FlagNumber, "0"};
inline constexpr SettingKey LevelCPU{"LevelCPU", F::Integer, "0"};
inline constexpr SettingKey LevelPhysMem{"LevelPhysMem", F::Integer, "0"};
inline constexpr SettingKey LevelVirtMem{"LevelVirtMem", F::Integer, "0"};
inline constexpr SettingKey LevelSysRsrc{"LevelSysRsrc", F::Integer, "0"};
inline constexpr SettingKey LevelGDIRsrc{"LevelGDIRsrc", F::Integer, "0"};
inline constexpr SettingKey LevelUserRsrc{"LevelUserRsrc", F::Integer, "0"};
inline constexpr SettingKey LevelBattery{"LevelBattery", F::Integer, "0"};
inline constexpr SettingKey LevelCDrive{"LevelCDrive", F::Integer, "0"};
// The items after the drives: network throughput and the CPU's temperature.
inline constexpr SettingKey ShowNetIn{"ShowNetIn", F::FlagNumber, "0"};
inline constexpr SettingKey ShowNetOut{"ShowNetOut", F::FlagNumber, "0"};
inline constexpr SettingKey ShowCPUTemp{"ShowCPUTemp", F::FlagNumber, "0"};
inline constexpr SettingKey LevelNetIn{"LevelNetIn", F::Integer, "0"};
inline constexpr SettingKey LevelNetOut{"LevelNetOut", F::Integer, "0"};
inline constexpr SettingKey LevelCPUTemp{"LevelCPUTemp", F::Integer, "0"};
inline constexpr SettingKey TimeServer{"TimeServer", F::PlainText, kDefaultTimeServer};
inline constexpr SettingKey TimeSyncOnStart{"TimeSyncOnStart", F::BooleanText, "False"};
inline constexpr SettingKey AutoSyncDays{"AutoSyncDays", F::Integer, "7"};
inline constexpr SettingKey PreviousAutoSync{"PreviousAutoSync", F::DateTime, "", true};
inline constexpr SettingKey UpdateCheckLast{"UpdateCheckLast", F::DateTime, "", true};
// The monitor window goes to the work area's left edge (0 without a panel on the left).
inline constexpr SettingKey MainLeft{"MainLeft", F::Position, "", true};
inline constexpr SettingKey MainTop{"MainTop", F::Position, "", true};
inline constexpr SettingKey FirstTimePosition{"FirstTimePosition", F::PlainText, "No"};
inline constexpr SettingKey SyncLeft{"SyncLeft", F::Position, "", true};
inline constexpr SettingKey SyncTop{"SyncTop", F::Position, "", true};
inline constexpr SettingKey UpdateURL{"UpdateURL", F::PlainText, kDefaultUpdateUrl};
inline constexpr SettingKey UpdatePublicKey{"UpdatePublicKey", F::PlainText, kProjectPublicKey};
// The last measurement of the clock against a time server, for `--status --openmetrics`:
// its time in seconds since 1970 (UTC), the server's time minus the computer's in
// seconds, and the server asked.
inline constexpr SettingKey LastSyncTime{"LastSyncTime", F::PlainText, ""};
inline constexpr SettingKey LastSyncOffset{"LastSyncOffset", F::PlainText, ""};
inline constexpr SettingKey LastSyncServer{"LastSyncServer", F::PlainText, ""};
// How many servers gave a usable answer to that measurement, and how many of them agreed.
inline constexpr SettingKey LastSyncSources{"LastSyncSources", F::PlainText, ""};
inline constexpr SettingKey LastSyncAgreeing{"LastSyncAgreeing", F::PlainText, ""};
// Whether choosing a public NTS server asks all of them and sets the clock only when
// most agree.
inline constexpr SettingKey NtsAgreement{"NtsAgreement", F::BooleanText, "True"};
} // namespace keys

// The fixed keys, each once. Keys of further fixed drives come from driveShowKey and
// driveLevelKey and default like the fixed show flags and levels ("0").
std::span<const SettingKey> settingKeys();
const SettingKey* findSettingKey(std::string_view name);

// "ShowEDrive", "LevelEDrive": letters D to Z in either case; std::out_of_range otherwise.
const SettingKey& driveShowKey(char driveLetter);
const SettingKey& driveLevelKey(char driveLetter);

} // namespace korvane
