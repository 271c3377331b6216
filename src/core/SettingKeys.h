#pragma once
// Every key of the settings store with its default. Code names a key through the
// constants below, never through a text of its own, so each key's spelling and default
// live here once; the reader chooses the key's text form (flag, boolean, integer, ...).

#include <span>
#include <string_view>

namespace korvane {

inline constexpr std::string_view kApplicationName = "Korvane";
inline constexpr std::string_view kSettingsSection = "Settings";
// Letters of the further fixed drives, one key per letter ("D" to "Z") holding the
// identity of the filesystem that has it.
inline constexpr std::string_view kDriveLetterSection = "Drives";
inline constexpr char kFirstDriveLetter = 'D';
inline constexpr char kLastDriveLetter = 'Z';
// Host of the built-in directory's default server (a national-standards stratum-1 server).
inline constexpr std::string_view kDefaultTimeServer = "time.nist.gov";
// The project's release folder, and the base64 line of the public key its releases are
// signed with; a user's own mirror names its own.
inline constexpr std::string_view kDefaultUpdateUrl = "https://www.korvane.org/downloads";
inline constexpr std::string_view kProjectPublicKey =
    "RWQgmwRYiBO1VPRhqnMQTdty+ok0/GRDA6b4N8NGy8Mr1qVKjMFyZpYS";

// What `Defined` and `FirstTimePosition` hold once set.
inline constexpr std::string_view kStoredYes = "Yes";

struct SettingKey {
    std::string_view name;
    // The default as stored text; empty with `computed` set when the reader works it
    // out at the time of reading (dates relative to now, window placements) and
    // passes it with the read.
    std::string_view defaultText;
    bool computed = false;
};

namespace keys {
inline constexpr SettingKey Defined{"Defined", ""};
inline constexpr SettingKey ShowSplash{"ShowSplash", "1"};
inline constexpr SettingKey VersionCheck{"VersionCheck", "True"};
// The menu check mark defaults to on; the decision to open the window reads the same
// key through ShowStatsAtStartupDecision, which defaults to off.
inline constexpr SettingKey ShowStatsAtStartup{"ShowStatsAtStartup", "1"};
inline constexpr SettingKey ShowStatsAtStartupDecision{"ShowStatsAtStartup", "0"};
inline constexpr SettingKey ShowOnTop{"ShowOnTop", "1"};
inline constexpr SettingKey ShowTransparent{"ShowTransparent", "True"};
inline constexpr SettingKey TransparentLevel{"TransparentLevel", "75"};
// Off: Ctrl+Shift+C is every terminal's copy key on Linux.
inline constexpr SettingKey UseHotkey{"UseHotkey", "False"};
inline constexpr SettingKey ShowMonitorBalloon{"ShowMonitorBalloon", "True"};
inline constexpr SettingKey ShowQuickDisplay{"ShowQuickDisplay", "True"};
inline constexpr SettingKey ShowExitPrompt{"ShowExitPrompt", "True"};
// The CPU's and the memory's bars drawn in the tray icon.
inline constexpr SettingKey IconFigures{"IconFigures", "False"};
inline constexpr SettingKey MonitorLevels{"MonitorLevels", "False"};
inline constexpr SettingKey ShowCPU{"ShowCPU", "0"};
inline constexpr SettingKey ShowPhysMem{"ShowPhysMem", "0"};
inline constexpr SettingKey ShowVirtMem{"ShowVirtMem", "0"};
inline constexpr SettingKey ShowSysRsrc{"ShowSysRsrc", "0"};
inline constexpr SettingKey ShowGDIRsrc{"ShowGDIRsrc", "0"};
inline constexpr SettingKey ShowUserRsrc{"ShowUserRsrc", "0"};
inline constexpr SettingKey ShowBattery{"ShowBattery", "0"};
inline constexpr SettingKey ShowCDrive{"ShowCDrive", "0"};
inline constexpr SettingKey LevelCPU{"LevelCPU", "0"};
inline constexpr SettingKey LevelPhysMem{"LevelPhysMem", "0"};
inline constexpr SettingKey LevelVirtMem{"LevelVirtMem", "0"};
inline constexpr SettingKey LevelSysRsrc{"LevelSysRsrc", "0"};
inline constexpr SettingKey LevelGDIRsrc{"LevelGDIRsrc", "0"};
inline constexpr SettingKey LevelUserRsrc{"LevelUserRsrc", "0"};
inline constexpr SettingKey LevelBattery{"LevelBattery", "0"};
inline constexpr SettingKey LevelCDrive{"LevelCDrive", "0"};
// The items after the drives: network and disk throughput and the CPU's temperature.
inline constexpr SettingKey ShowNetIn{"ShowNetIn", "0"};
inline constexpr SettingKey ShowNetOut{"ShowNetOut", "0"};
inline constexpr SettingKey ShowDiskRead{"ShowDiskRead", "0"};
inline constexpr SettingKey ShowDiskWrite{"ShowDiskWrite", "0"};
inline constexpr SettingKey ShowCPUTemp{"ShowCPUTemp", "0"};
inline constexpr SettingKey LevelNetIn{"LevelNetIn", "0"};
inline constexpr SettingKey LevelNetOut{"LevelNetOut", "0"};
inline constexpr SettingKey LevelDiskRead{"LevelDiskRead", "0"};
inline constexpr SettingKey LevelDiskWrite{"LevelDiskWrite", "0"};
inline constexpr SettingKey LevelCPUTemp{"LevelCPUTemp", "0"};
inline constexpr SettingKey TimeServer{"TimeServer", kDefaultTimeServer};
inline constexpr SettingKey TimeSyncOnStart{"TimeSyncOnStart", "False"};
inline constexpr SettingKey AutoSyncDays{"AutoSyncDays", "7"};
inline constexpr SettingKey PreviousAutoSync{"PreviousAutoSync", "", true};
inline constexpr SettingKey UpdateCheckLast{"UpdateCheckLast", "", true};
// The monitor window goes to the work area's left edge (0 without a panel on the left).
inline constexpr SettingKey MainLeft{"MainLeft", "", true};
inline constexpr SettingKey MainTop{"MainTop", "", true};
inline constexpr SettingKey FirstTimePosition{"FirstTimePosition", "No"};
inline constexpr SettingKey SyncLeft{"SyncLeft", "", true};
inline constexpr SettingKey SyncTop{"SyncTop", "", true};
inline constexpr SettingKey UpdateURL{"UpdateURL", kDefaultUpdateUrl};
inline constexpr SettingKey UpdatePublicKey{"UpdatePublicKey", kProjectPublicKey};
// The last measurement of the clock against a time server, for `--status --openmetrics`:
// its time in seconds since 1970 (UTC), the server's time minus the computer's in
// seconds, and the server asked.
inline constexpr SettingKey LastSyncTime{"LastSyncTime", ""};
inline constexpr SettingKey LastSyncOffset{"LastSyncOffset", ""};
inline constexpr SettingKey LastSyncServer{"LastSyncServer", ""};
// How many servers gave a usable answer to that measurement, and how many of them agreed.
inline constexpr SettingKey LastSyncSources{"LastSyncSources", ""};
inline constexpr SettingKey LastSyncAgreeing{"LastSyncAgreeing", ""};
// Whether choosing a public NTS server asks all of them and sets the clock only when
// most agree.
inline constexpr SettingKey NtsAgreement{"NtsAgreement", "True"};
// The user's own NTS servers, the latest first, at most five: "nts://host[:port]" each,
// separated by commas.
inline constexpr SettingKey OwnNtsServers{"OwnNtsServers", ""};
} // namespace keys

// The fixed keys, each once. Keys of further fixed drives come from driveShowKey and
// driveLevelKey and default like the fixed show flags and levels ("0").
std::span<const SettingKey> settingKeys();
const SettingKey* findSettingKey(std::string_view name);

// "ShowEDrive", "LevelEDrive": letters D to Z in either case; std::out_of_range otherwise.
const SettingKey& driveShowKey(char driveLetter);
const SettingKey& driveLevelKey(char driveLetter);

} // namespace korvane
