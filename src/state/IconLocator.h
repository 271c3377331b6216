#pragma once
// Where the program's tray icon is on screen, in pixels.

#include "core/Geometry.h"

namespace korvane {

class IconLocator {
public:
    virtual ~IconLocator() = default;
    // The program's icon; empty when it cannot be located, so no pointer is ever inside.
    virtual Rect locateIcon() = 0;
    // Whether the tray host reports the icon's place at all (XEmbed trays do;
    // StatusNotifierItem hosts and Wayland do not).
    virtual bool iconLocatable() = 0;
};

} // namespace korvane
