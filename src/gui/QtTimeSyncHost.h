#pragma once
// What the synchronisation window reaches of the rest of the program on Qt: the tray
// menu's entry, the open options dialog's "Synchronize Now" and the desktop's work area.

#include "state/OptionsWindowHandle.h"
#include "state/TrayMenu.h"
#include "timesync/TimeSyncHost.h"

#include <functional>

namespace korvane {

class OptionsDialog;

class QtTimeSyncHost : public TimeSyncHost {
public:
    // `openOptions` gives the open options dialog, if any.
    QtTimeSyncHost(MenuEntries& entries, OptionsWindowHandle& options,
                   std::function<OptionsDialog*()> openOptions)
        : entries_(entries), options_(options), openOptions_(std::move(openOptions)) {}

    void setSyncMenuEnabled(bool enabled) override;
    std::optional<OptionsDialogLayout> optionsDialog() const override;
    void setSyncNowButtonEnabled(bool enabled) override;
    void showTimeServerSettings() override;
    WorkArea workArea() const override;

private:
    MenuEntries& entries_;
    OptionsWindowHandle& options_;
    std::function<OptionsDialog*()> openOptions_;
};

} // namespace korvane
