/*
 * Holds the fixed key table that settingKeys exposes and findSettingKey searches by name
 * regardless of case, and builds the per-letter drive keys on first use. Each DriveKeys object
 * makes one key per letter from kFirstDriveLetter to kLastDriveLetter, keeping the name string
 * beside the key whose name views it.
 */
#include "core/SettingKeys.h"

#include "core/Conversions.h"

#include <array>
#include <cctype>
#include <map>
#include <stdexcept>
#include <string>

namespace korvane {

namespace {
// ShowStatsAtStartupDecision is not listed, so looking up "ShowStatsAtStartup" by name yields the
// menu's default "1"; findSettingKey returns the first match in this order.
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
    keys::IconFigures,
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
    keys::ShowDiskRead,
    keys::ShowDiskWrite,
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
    keys::LevelDiskRead,
    keys::LevelDiskWrite,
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

// The keys of one kind, one a letter, made once; their names live as long as the program.
class DriveKeys {
public:
    explicit DriveKeys(std::string_view prefix) {
        for (char letter = kFirstDriveLetter; letter <= kLastDriveLetter; ++letter) {
            // The map's operator[] creates the entry, so the name is built in its final place.
            Entry& entry = entries_[letter];
            entry.name = std::string(prefix) + letter + "Drive";
            // The key's name views entry.name; this works because map nodes do not move when later
            // letters are inserted.
            entry.key = SettingKey{entry.name, "0"};
        }
    }
    const SettingKey& operator[](char letter) const {
        // Either case is accepted: 'e' finds the 'E' entry, "ShowEDrive"; 'C' or any letter
        // outside the range throws.
        const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        const auto found = entries_.find(upper);
        if (found == entries_.end())
            throw std::out_of_range("no further drive has the letter " + std::string(1, letter));
        return found->second.key;
    }

private:
    struct Entry {
        std::string name;
        SettingKey key{};
    };
    std::map<char, Entry> entries_; // nodes stay put, so each key's name does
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

// Built once on the first call and kept to the program's end, so the returned reference stays
// valid.
const SettingKey& driveShowKey(char driveLetter) {
    static const DriveKeys show("Show");
    return show[driveLetter];
}

const SettingKey& driveLevelKey(char driveLetter) {
    static const DriveKeys level("Level");
    return level[driveLetter];
}

} // namespace korvane
