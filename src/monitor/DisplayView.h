#pragma once
// What the monitor window draws and what it asks of the screen. Geometry is in twips:
// window and screen rectangles in screen coordinates, row rectangles in the window's
// client area. The window forwards its user events to Display.

#include "core/Geometry.h"
#include "items/BarColours.h"

#include <cstdint>
#include <string>

namespace korvane {

// The window manager's frame around the client area.
struct WindowFrame {
    double captionAndTop = 0; // title bar and upper frame
    double side = 0;          // one side frame
};

class DisplayView {
public:
    virtual ~DisplayView() = default;
    virtual void createRow(int row, const TwipsRect& label, const TwipsRect& bar) = 0;
    virtual void removeRow(int row) = 0;
    virtual void setRowCaption(int row, const std::string& caption) = 0;
    virtual void setBarColours(int row, BarColours colours) = 0;
    virtual void setBarValue(int row, int percent) = 0;
    // Written on the bar in place of the per cent; empty for the per cent.
    virtual void setBarText(int row, const std::string& text) = 0;

    virtual WindowFrame frame() const = 0;
    // Outer size, frame included.
    virtual void setOuterSize(double width, double height) = 0;
    virtual void moveTo(double left, double top) = 0;
    virtual TwipsRect windowRect() const = 0; // frame included
    virtual TwipsRect clientRect() const = 0;
    virtual TwipsRect barRect(int row) const = 0; // on the screen
    virtual TwipsRect workArea() const = 0;
    // Whether a window at this place would be seen on a connected screen.
    virtual bool onConnectedScreen(const TwipsRect& window) const = 0;
    virtual TwipsPoint cursorPos() const = 0;

    virtual void setOnTop(bool on) = 0;
    // 255 opaque, 0 invisible.
    virtual void setOpacity(int alpha) = 0;
    virtual void closeWindow() = 0;
};

} // namespace korvane
