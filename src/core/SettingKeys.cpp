#include "core/SettingKeys.h"

#include "core/Conversions.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <string>

namespace korvane {

namespace {
constexpr std::array kKeys{
    keys::Defined,
    keys::ShowSplash,
    keys::VersionCheck,
    keys::ShowStatsAtStartup,
    keys::ShowOnTop,
    keys::ShowTransparent,
    keys::TransparentLevel,
    keys::UseHotkey,
    keys::ShowMonitorBalloon,
    keys::ShowQuickDisplay,
    keys::ShowExitPrompt,
    keys::MonitorLevels,
    keys::ShowCPU,
    keys::ShowPhysMem,
    keys::ShowVirtMem,
    keys::ShowSysRsrc,
    keys::ShowGDIRsrc,
    keys::ShowUserRsrc,
    keys::ShowBattery,
    keys::ShowCDrive,
    keys::ShowNetIn,
    keys::ShowNetOut,
    keys::ShowCPUTemp,
    keys::LevelCPU,
    keys::LevelPhysMem,
    keys::LevelVirtMem,
    keys::LevelSysRsrc,
    keys::LevelGDIRsrc,
    keys::LevelUserRsrc,
    keys::LevelBattery,
    keys::LevelCDrive,
    keys::LevelNetIn,
    keys::LevelNetOut,
    keys::LevelCPUTemp,
    keys::TimeServer,
    keys::TimeSyncOnStart,
    keys::AutoSyncDays,
    keys::PreviousAutoSync,
    keys::UpdateCheckLast,
    keys::MainLeft,
    keys::MainTop,
    keys::FirstTimePosition,
    keys::SyncLeft,
    keys::SyncTop,
    keys::UpdateURL,
    keys::UpdatePublicKey,
    keys::LastSyncTime,
    keys::LastSyncOffset,
    keys::LastSyncServer,
    keys::LastSyncSources,
    keys::LastSyncAgreeing,
    keys::NtsAgreement,
    keys::OwnNtsServers,
};

constexpr char kFirstDriveLetter = 'D';
constexpr std::size_t kDriveLetters = 23;

// The 23 keys of one kind, made once; their names live as long as the program.
class DriveKeys {
public:
    explicit DriveKeys(std::string_view prefix) {
        for (std::size_t i = 0; i < kDriveLetters; ++i) {
            names_[i] = std::string(prefix) + static_cast<char>(kFirstDriveLetter + i) + "Drive";
            keys_[i] = SettingKey{names_[i], "0"};
        }
    }
    const SettingKey& operator[](char letter) const {
        const int upper = std::toupper(static_cast<unsigned char>(letter));
        const int slot = upper - kFirstDriveLetter;
        if (slot < 0 || slot >= static_cast<int>(kDriveLetters))
            throw std::out_of_range("no further drive has the letter " + std::string(1, letter));
        return keys_[static_cast<std::size_t>(slot)];
    }

private:
    std::array<std::string, kDriveLetters> names_;
    std::array<SettingKey, kDriveLetters> keys_{};
};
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

const SettingKey& driveShowKey(char driveLetter) {
    static const DriveKeys show("Show");
    return show[driveLetter];
}

const SettingKey& driveLevelKey(char driveLetter) {
    static const DriveKeys level("Level");
    return level[driveLetter];
}

} // namespace korvane
