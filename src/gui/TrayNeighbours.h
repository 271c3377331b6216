#pragma once
// The windows at the tray icon, the quick popup and the alert balloon, never cover each
// other: the one shown later stands beside the one already there, within the screen.

#include <QPoint>
#include <QRect>

class QWidget;

namespace korvane {

// Where `later` stands clear of `earlier` inside `available`: to its left, else above,
// right or below it, keeping its other coordinate; where it stands when it does not
// overlap or no side has room.
QPoint besideOf(const QRect& later, const QRect& earlier, const QRect& available);

// Moves `later` (just shown) clear of a visible quick popup or alert balloon.
void standBesideTrayNeighbour(QWidget& later);

} // namespace korvane
