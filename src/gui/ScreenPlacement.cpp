/*
 * Keeps restored windows on the connected screens. A frame that fits inside some screen's
 * available area stays where it is; otherwise it is clamped into the screen whose area lies
 * closest to the frame's centre.
 */
#include "gui/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane {

namespace {
// Squared distance from the point to the rectangle (0 inside it).
long long distanceSquared(const QRect& area, const QPoint& point) {
    // dx is 0 while the x lies between the edges: for edges 0 and 1919, x 2000 gives 81.
    const long long dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
    const long long dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
    return dx * dx + dy * dy;
}
} // namespace

QPoint keepOnScreen(const QRect& outer) {
    const QScreen* nearest = nullptr;
    long long nearestDistance = std::numeric_limits<long long>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (area.contains(outer))
            return outer.topLeft();
        const long long distance = distanceSquared(area, outer.center());
        // Strictly less, so on a tie the first screen in Qt's list wins.
        if (distance < nearestDistance) {
            nearest = screen;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return outer.topLeft();
    const QRect area = nearest->availableGeometry();
    // A window larger than the area keeps its top left corner visible.
    return QPoint(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())),
                  std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
}

bool liesOnConnectedScreen(const QRect& outer) {
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        // Any overlap counts, even a single pixel.
        return screen->availableGeometry().intersects(outer);
    });
}

QSize devicePixelSize(const QSize& logical, double devicePixelRatio) {
    // Rounded to the nearest pixel: 1366 at 1.5 gives 2049.
    return {static_cast<int>(std::lround(logical.width() * devicePixelRatio)),
            static_cast<int>(std::lround(logical.height() * devicePixelRatio))};
}

} // namespace korvane
