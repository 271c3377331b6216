#pragma once
// The program's window sizes are outer sizes in twips: they include the title bar and
// the frame, as the forms were designed. Qt sizes a window by its client area, so every
// window turns its outer size into a client size here, with the frame the window
// manager reports once the window is shown and, until then, with the style's title-bar
// height and frame width. Windows that lay out rows by height (the monitor window) take
// the same figures from windowFrame.

#include <QMargins>
#include <QPoint>
#include <QSize>

class QWidget;

namespace korvane {

// The frame around the client area: the window manager's once the window is shown,
// else the style's title bar and frame.
QMargins windowFrame(const QWidget& window);
// The client size that gives the window the outer size in twips.
QSize clientSizeForOuter(const QWidget& window, double widthTwips, double heightTwips);
// Fixes the window's outer size in twips: its client size is set now and again whenever
// the frame turns out different (when the window manager frames the shown window).
void keepOuterSize(QWidget& window, double widthTwips, double heightTwips);
// Moves the window's frame to `outer` (pixels). A window manager may place a window that
// is not framed yet by its client area; the frame is moved there again once it is known,
// kept on a screen with its real size.
void moveFrameTo(QWidget& window, QPoint outer);

} // namespace korvane
