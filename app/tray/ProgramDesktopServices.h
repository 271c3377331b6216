#pragma once
// The desktop services the program has so far: the update check, which the tray menu
// starts with its switches.

#include "tray/MenuHost.h"
#include "update/InternetUpdate.h"

namespace korvane {

class ProgramDesktopServices : public DesktopServices {
public:
    explicit ProgramDesktopServices(InternetUpdate& update) : update_(update) {}

    void testAndUpdate(bool showStatus, bool showMessage) override {
        update_.ShowStatus = showStatus;
        update_.ShowMessage = showMessage;
        update_.TestAndUpdate();
    }

private:
    InternetUpdate& update_;
};

} // namespace korvane
