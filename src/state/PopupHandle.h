#pragma once
// The quick popup at the tray icon, as the tray controller's hover timing opens and
// closes it. Do-nothing defaults let a test implement only what it watches.

namespace korvane {

class PopupHandle {
public:
    virtual ~PopupHandle() = default;
    virtual void showPopup() {}
    virtual void unloadPopup() {}
    virtual bool popupVisible() const { return false; }
    // Keeps the popup open for three seconds more.
    virtual void restartPopupCloseTimer() {}
};

} // namespace korvane
