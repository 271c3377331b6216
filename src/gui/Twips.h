#pragma once
// Geometry is kept in twips (1/1440 inch); the screen's logical DPI turns it into pixels.

#include <QScreen>
#include <QWidget>
#include <cmath>

namespace korvane {

inline double twipsPerPixelX(const QScreen& screen) {
    return 1440.0 / screen.logicalDotsPerInchX();
}
inline double twipsPerPixelY(const QScreen& screen) {
    return 1440.0 / screen.logicalDotsPerInchY();
}
inline double twipsPerPixelX(const QWidget& widget) {
    return 1440.0 / widget.logicalDpiX();
}
inline double twipsPerPixelY(const QWidget& widget) {
    return 1440.0 / widget.logicalDpiY();
}

inline int twipsToPixelsX(double twips, const QWidget& widget) {
    return static_cast<int>(std::lround(twips / twipsPerPixelX(widget)));
}
inline int twipsToPixelsY(double twips, const QWidget& widget) {
    return static_cast<int>(std::lround(twips / twipsPerPixelY(widget)));
}

// A rectangle given in twips, in the widget's pixels.
inline QRect twipsToPixels(double left, double top, double width, double height,
                           const QWidget& widget) {
    return QRect(twipsToPixelsX(left, widget), twipsToPixelsY(top, widget),
                 twipsToPixelsX(width, widget), twipsToPixelsY(height, widget));
}

} // namespace korvane
