#pragma once
// The screens as Qt reports them, for the windows at the tray icon.

#include "monitor/TrayScreen.h"

namespace korvane {

class QtTrayScreen : public TrayScreen {
public:
    ScreenAreas areasAround(const Rect& icon) const override;
    // The primary screen's, as balloons convert their tips with it.
    double twipsPerPixel() const override;
};

} // namespace korvane
