#pragma once
// The options dialog, as the tray menu and the synchronisation window open and set it.
// Do-nothing defaults let a test implement only what it watches.

namespace korvane {

class OptionsWindowHandle {
public:
    virtual ~OptionsWindowHandle() = default;
    // Not modal; an open dialog comes to the front.
    virtual void showOptions() {}
    virtual void selectOptionsTab(int) {}
    virtual void unloadOptions() {}
    virtual int optionsTab() const { return 0; }
    // Sets a check box of the open dialog, keeping its Apply button's state.
    virtual void setOptionsCheck(int, bool) {}
    virtual void setOptionsSyncAtStart(bool) {}
};

} // namespace korvane
