#pragma once
// What the synchronisation window reaches of the rest of the program on Qt: the tray
// menu's entry and the desktop's work area. The options dialog is not part of the
// program yet, so the window never finds it open.

#include "timesync/TimeSyncHost.h"
#include "tray/MenuHost.h"
#include "tray/TrayMenu.h"

namespace korvane {

class QtTimeSyncHost : public TimeSyncHost {
public:
    QtTimeSyncHost(MenuEntries& entries, ProgramWindows& windows)
        : entries_(entries), windows_(windows) {}

    void setSyncMenuEnabled(bool enabled) override;
    std::optional<OptionsDialogLayout> optionsDialog() const override { return std::nullopt; }
    void setSyncNowButtonEnabled(bool) override {}
    void showTimeServerSettings() override;
    WorkArea workArea() const override;

private:
    MenuEntries& entries_;
    ProgramWindows& windows_;
};

} // namespace korvane
