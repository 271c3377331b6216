/*
 * Gives each distinct fixed filesystem from the mount table a letter slot and returns the drives
 * in letter order. LetterAssignment copies every slot's holder from the settings store when it is
 * built, answers lookups from that copy, and fills the first empty slot for a newcomer, writing it
 * back only when new letters are stored. listFixedDrives looks up the known filesystems first and
 * hands free letters to the newcomers afterwards, in mount-table order.
 */
#include "items/FixedDrives.h"

#include "core/SettingKeys.h"
#include "items/ItemId.h"

#include <algorithm>
#include <array>
#include <set>

namespace korvane {

namespace {
constexpr char kFirstLetter = ItemId::kFirstDriveLetter;
constexpr std::size_t kLetterCount = ItemId::kDriveSlots;

class LetterAssignment {
public:
    LetterAssignment(SettingsStore& store, NewDriveLetters newLetters)
        : store_(store), newLetters_(newLetters) {
        // A missing key reads as an empty holder, which marks the slot free.
        for (std::size_t i = 0; i < kLetterCount; ++i)
            holders_[i] = store_.read(kApplicationName, kDriveLetterSection, key(i)).value_or("");
    }

    std::optional<char> letterOf(const std::string& identity) const {
        const auto held = std::find(holders_.begin(), holders_.end(), identity);
        return held == holders_.end() ? std::nullopt : std::optional<char>(letter(held));
    }

    // The first free letter; none once all are taken, since a letter stays with its
    // filesystem (and its show flag and level with the letter) while it is away.
    std::optional<char> assign(const std::string& identity) {
        // The first empty holder wins: with D taken and E empty, a newcomer gets E. The slot is
        // filled in memory even under NotStored, so later newcomers in the same listing still get
        // other letters.
        const auto slot = std::find(holders_.begin(), holders_.end(), "");
        if (slot == holders_.end())
            return std::nullopt;
        *slot = identity;
        const auto index = static_cast<std::size_t>(slot - holders_.begin());
        if (newLetters_ == NewDriveLetters::Stored)
            store_.write(kApplicationName, kDriveLetterSection, key(index), identity);
        return letter(slot);
    }

private:
    // The key is the letter itself: index 0 gives "D", index 2 gives "F".
    static std::string key(std::size_t index) {
        return std::string(1, static_cast<char>(kFirstLetter + index));
    }
    char letter(std::array<std::string, kLetterCount>::const_iterator slot) const {
        return static_cast<char>(kFirstLetter + (slot - holders_.begin()));
    }

    SettingsStore& store_;
    NewDriveLetters newLetters_;
    std::array<std::string, kLetterCount> holders_;
};
} // namespace

std::optional<std::vector<FixedDrive>> listFixedDrives(MountTable& mounts, SettingsStore& store,
                                                       NewDriveLetters newLetters) {
    const auto filesystems = mounts.fixedFilesystems();
    if (!filesystems)
        return std::nullopt;
    LetterAssignment letters(store, newLetters);
    std::vector<FixedDrive> drives;
    // Pointers into *filesystems, which stays alive and unchanged until the function returns.
    std::vector<const LocalFilesystem*> newcomers;
    std::set<std::string> seen; // cloned disks share a UUID; the first one gets the letter
    for (const auto& filesystem : *filesystems) {
        // A repeated identity is dropped whole, its mount point included.
        if (!seen.insert(filesystem.identity).second)
            continue;
        if (const auto letter = letters.letterOf(filesystem.identity))
            drives.push_back({*letter, filesystem.mountPoint});
        else
            newcomers.push_back(&filesystem);
    }
    // A newcomer that finds no free letter is left out of the result.
    for (const auto* filesystem : newcomers)
        if (const auto letter = letters.assign(filesystem->identity))
            drives.push_back({*letter, filesystem->mountPoint});
    // Newcomers were appended after the known drives, so the list is sorted by letter here.
    std::sort(drives.begin(), drives.end(),
              [](const FixedDrive& a, const FixedDrive& b) { return a.letter < b.letter; });
    return drives;
}

} // namespace korvane
