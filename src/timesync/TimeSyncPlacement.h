#pragma once
// Where the synchronisation window opens when no position is stored.

#include "timesync/TimeSyncHost.h"

namespace korvane {

inline constexpr double kTimeSyncWindowWidth = 5535;
inline constexpr double kTimeSyncWindowHeight = 3180;

struct WindowPosition {
    double left = 0;
    double top = 0;

    bool operator==(const WindowPosition&) const = default;
};

// Below the options dialog's "Synchronize Now" button when the dialog is open (kept
// 30 twips above the bottom of the work area), else centred on the work area.
WindowPosition defaultTimeSyncPosition(const WorkArea& workArea,
                                       const std::optional<OptionsDialogLayout>& dialog);

} // namespace korvane
