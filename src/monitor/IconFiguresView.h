#pragma once
// The tray icon as the figures in it are drawn.

#include "monitor/IconBars.h"

namespace korvane {

class IconFiguresView {
public:
    virtual ~IconFiguresView() = default;
    // The size in device pixels of the largest picture of the icon shown: the docked
    // icon's on an XEmbed tray, else the largest sent to a StatusNotifierItem host.
    virtual int iconPixels() = 0;
    virtual void showIconFigures(const IconFigureValues& figures) = 0;
    // The program's own icon, as without the figures.
    virtual void showProgramIcon() = 0;
};

} // namespace korvane
