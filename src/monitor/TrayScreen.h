#pragma once
// The screen around the tray icon, in pixels: the whole screen and the part of it that
// panels leave to windows.

#include "core/Geometry.h"

namespace korvane {

struct ScreenAreas {
    Rect screen;
    Rect available;
};

class TrayScreen {
public:
    virtual ~TrayScreen() = default;
    // The screen holding the icon; the primary screen when the icon is empty.
    virtual ScreenAreas areasAround(const Rect& icon) const = 0;
    virtual double twipsPerPixel() const = 0;
};

} // namespace korvane
