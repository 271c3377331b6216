#pragma once
// The further fixed drives, each with a letter from D to Z that stays the same across
// restarts and while other drives come and go. The assignment is kept in the settings
// store, section "Drives", one key per letter ("D" to "Z") holding the filesystem's
// identity; free letters go out in order of first appearance. With every letter
// taken, a newcomer gets none.

#include "platform/MountTable.h"
#include "platform/SettingsStore.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct FixedDrive {
    char letter = 'D'; // upper case
    std::string mountPoint;

    bool operator==(const FixedDrive&) const = default;
};

// Whether the letters given to filesystems seen for the first time are stored; a
// command that only reports gives the letters the program would, and writes nothing.
enum class NewDriveLetters { Stored, NotStored };

// In letter order; empty when the mounted filesystems cannot be read.
std::optional<std::vector<FixedDrive>>
listFixedDrives(MountTable& mounts, SettingsStore& store,
                NewDriveLetters newLetters = NewDriveLetters::Stored);

} // namespace korvane
