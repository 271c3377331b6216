#pragma once
// The program's windows on Qt, as the main form reaches them.

#include "tray/MenuHost.h"

#include <QPointer>
#include <functional>

namespace korvane {

class DisplayWindow;

class QtProgramWindows : public ProgramWindows {
public:
    int messageBox(const std::string& text, int style, const std::string& title) override;
    void showSyncWindow() override;
    void unloadMessageBox() override;
    void showMonitor() override;
    void unloadMonitor() override;
    void setMonitorOnTop(bool on) override;
    void setMonitorTranslucent(bool on, int alpha) override;

    // Opens the synchronisation window (set by the composition root).
    std::function<void()> openSyncWindow;
    // Loads a monitor window (set by the composition root).
    std::function<DisplayWindow*()> loadMonitor;

private:
    // The open monitor window, if any.
    DisplayWindow* monitor() const;

    QPointer<DisplayWindow> monitor_;
};

} // namespace korvane
