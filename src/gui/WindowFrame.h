#pragma once
// Outer window sizes and remembered positions against the window manager's frame and
// the connected screens.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace korvane {

// The frame the window manager puts around the window; before it has told (the window
// was never shown), the frame it last put around one of the program's windows.
QMargins frameMargins(const QWidget& window);
// The client size that gives the window this outer size (twips) with its frame.
QSize clientSizeFor(const QWidget& window, double outerWidth, double outerHeight);
// Whether part of a window at this place (pixels) is on a connected screen.
bool liesOnConnectedScreen(const QRect& window);

} // namespace korvane
