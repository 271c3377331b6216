#pragma once
// The synchronisation window, as the tray menu and the options dialog open it. The
// do-nothing default lets a test implement only what it watches.

namespace korvane {

class SyncWindowHandle {
public:
    virtual ~SyncWindowHandle() = default;
    virtual void showSyncWindow() {}
};

} // namespace korvane
