#pragma once
// Where a balloon goes: its body above the spot, the arrow pointing down at it from
// near the body's left end, the whole kept inside the screen's available area. The
// arrow slides along the body when the body has to move.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace korvane {

inline constexpr int kBalloonArrowHeight = 14;
inline constexpr int kBalloonArrowWidth = 16;
inline constexpr int kBalloonArrowInset = 24; // from the body's left edge to the tip
inline constexpr int kBalloonRadius = 8;

struct BalloonGeometry {
    QRect window; // body and arrow
    int arrowX;   // the tip, from the window's left edge
};

BalloonGeometry placeBalloon(QSize body, QPoint tip, const QRect& available);

} // namespace korvane
