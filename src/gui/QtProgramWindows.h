#pragma once
// The program's windows on Qt, as the main form reaches them.

#include "tray/MenuHost.h"

#include <functional>

namespace korvane {

class QtProgramWindows : public ProgramWindows {
public:
    int messageBox(const std::string& text, int style, const std::string& title) override;
    void showSyncWindow() override;
    void unloadMessageBox() override;

    // Opens the synchronisation window (set by the composition root).
    std::function<void()> openSyncWindow;
};

} // namespace korvane
