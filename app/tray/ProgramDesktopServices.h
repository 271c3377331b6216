#pragma once
// The desktop services of the tray program: the hotkey, the autostart entry, the update
// check, which the tray menu starts with its switches, and the figures in the tray icon.

#include "desktop/StartupShortcut.h"
#include "desktop/VBHotKey.h"
#include "state/DesktopServices.h"
#include "state/MessageBoxes.h"
#include "update/InternetUpdate.h"

#include <functional>

namespace korvane {

struct DesktopParts {
    InternetUpdate& update;
    VBHotKey& hotkey;
    StartupShortcut& shortcut;
    MessageBoxes& messages;
    std::function<void(bool on)> switchIconFigures;
};

class ProgramDesktopServices : public DesktopServices {
public:
    explicit ProgramDesktopServices(DesktopParts parts) : parts_(parts) {}

    bool startupShortcutExists() override { return parts_.shortcut.exists(); }
    void createStartupShortcut() override { report(parts_.shortcut.create()); }
    void removeStartupShortcut() override { report(parts_.shortcut.remove()); }
    void setHotkeyEnabled(bool enabled) override { parts_.hotkey.setEnabled(enabled); }
    void stopHotkey() override { parts_.hotkey.StopHotkey(); }
    void testAndUpdate(bool showStatus, bool showMessage) override {
        parts_.update.ShowStatus = showStatus;
        parts_.update.ShowMessage = showMessage;
        parts_.update.TestAndUpdate();
    }
    void setIconFigures(bool on) override { parts_.switchIconFigures(on); }

private:
    void report(const std::string& problem) {
        if (!problem.empty())
            parts_.messages.messageBox(problem, kOkInformation, "Korvane");
    }
    DesktopParts parts_;
};

} // namespace korvane
