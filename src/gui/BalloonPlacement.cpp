/*
 * Computes a balloon's window rectangle and its arrow position from the body size, the tip and the
 * screen's available area.
 */
#include "gui/BalloonPlacement.h"

#include <algorithm>

namespace korvane {

BalloonGeometry placeBalloon(QSize body, QPoint tip, const QRect& available) {
    const int width = body.width();
    const int height = body.height() + kBalloonArrowHeight;
    // The left edge is the tip minus the inset, pulled left so the right edge stays inside; the
    // left limit wins last. With tip.x 1900, width 200 and the right edge at 1919, the left edge
    // is 1720 instead of 1876, and arrowX is 180.
    const int left = std::max(
        available.left(), std::min(tip.x() - kBalloonArrowInset, available.right() + 1 - width));
    const int top =
        std::max(available.top(), std::min(tip.y() - height, available.bottom() + 1 - height));
    const int margin = kBalloonRadius + kBalloonArrowWidth / 2;
    // This keeps the arrow clear of the rounded corners; the max keeps the range valid when the
    // body is narrower than two margins.
    const int arrowX = std::clamp(tip.x() - left, margin, std::max(margin, width - margin));
    return {QRect(left, top, width, height), arrowX};
}

} // namespace korvane
