#pragma once
// What the synchronisation window needs of the rest of the program: the tray menu's
// entry, the options dialog it may have been opened from, and the desktop's work area.

#include <optional>

namespace korvane {

// The options dialog's geometry in twips, for placing the window below its
// "Synchronize Now" button.
struct OptionsDialogLayout {
    double left = 0;
    double top = 0;
    double width = 0;
    double outerHeight = 0;
    double clientHeight = 0;
    double borderWidth = 0;
    double tabTop = 0;    // the tab control within the dialog
    double frameTop = 0;  // the time-server frame within the tab
    double buttonTop = 0; // the button within the frame
    double buttonHeight = 0;
};

struct WorkArea {
    double width = 0; // twips
    double height = 0;
};

class TimeSyncHost {
public:
    virtual ~TimeSyncHost() = default;
    virtual void setSyncMenuEnabled(bool enabled) = 0;
    // The open options dialog, or nothing when it is closed.
    virtual std::optional<OptionsDialogLayout> optionsDialog() const = 0;
    virtual void setSyncNowButtonEnabled(bool enabled) = 0;
    // Opens the options dialog on its time-server tab.
    virtual void showTimeServerSettings() = 0;
    virtual WorkArea workArea() const = 0;
};

} // namespace korvane
