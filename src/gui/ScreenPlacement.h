#pragma once
// A stored window position (twips) may be read back under another scale factor or after
// its screen was removed, and then lie off every screen. Every window that restores a
// position puts it through here.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace korvane {

// The top left for a window whose frame would cover `outer`: unchanged when the frame
// lies inside the available area of a connected screen, else moved inside the
// available area of the screen nearest to it.
QPoint keepOnScreen(const QRect& outer);
// Whether any part of a window covering `outer` lies in a connected screen's available area.
bool liesOnConnectedScreen(const QRect& outer);
// A screen's real pixels from Qt's logical size and its device pixel ratio: 960 x 540 at
// scale 2 is a 1920 x 1080 screen.
QSize devicePixelSize(const QSize& logical, double devicePixelRatio);

} // namespace korvane
