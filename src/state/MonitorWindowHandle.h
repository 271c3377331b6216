#pragma once
// The monitor window, as the tray menu, the options dialog and the alerts open and set
// it. Do-nothing defaults let a test implement only what it watches.

namespace korvane {

class MonitorWindowHandle {
public:
    virtual ~MonitorWindowHandle() = default;
    virtual void showMonitor() {}
    virtual void unloadMonitor() {}
    virtual bool monitorOpen() const { return false; }
    virtual void setMonitorOnTop(bool) {}
    virtual void setMonitorTranslucent(bool, int) {}
    // Without a tray the monitor window is an ordinary window (task-bar entry, the tray
    // menu as its context menu, closing it ends the program) until a tray appears.
    virtual void setMonitorStandsInForTray(bool) {}
};

} // namespace korvane
