/*
 * Keeps a newly shown window clear of a visible PopupWindow or alert BalloonWindow: besideOf tries
 * four places next to the earlier window, kGap pixels away, and the first that lies inside the
 * screen's available area without overlapping is taken.
 */
#include "gui/TrayNeighbours.h"

#include "gui/BalloonWindow.h"
#include "gui/PopupWindow.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <array>

namespace korvane {

namespace {
constexpr int kGap = 4;

bool isTrayNeighbour(const QWidget& window) {
    if (qobject_cast<const PopupWindow*>(&window))
        return true;
    const auto* balloon = qobject_cast<const BalloonWindow*>(&window);
    return balloon && balloon->isAlert();
}
} // namespace

QPoint besideOf(const QRect& later, const QRect& earlier, const QRect& available) {
    if (!later.intersects(earlier))
        return later.topLeft();
    // Example: later 100 by 50 at (500, 500), earlier spanning (480, 480) to (579, 579); the left
    // candidate is x = 480 - 4 - 100 = 376, y = 500, taken if it fits the screen.
    const std::array<QPoint, 4> sides = {
        QPoint(earlier.left() - kGap - later.width(), later.top()),
        QPoint(later.left(), earlier.top() - kGap - later.height()),
        QPoint(earlier.right() + 1 + kGap, later.top()),
        QPoint(later.left(), earlier.bottom() + 1 + kGap),
    };
    for (const QPoint& side : sides) {
        const QRect moved(side, later.size());
        if (available.contains(moved) && !moved.intersects(earlier))
            return side;
    }
    return later.topLeft();
}

void standBesideTrayNeighbour(QWidget& later) {
    const QScreen* screen = later.screen();
    if (!screen)
        return;
    // Only the first visible neighbour found counts; the loop returns after it, moved or not.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &later || !other->isVisible() || !isTrayNeighbour(*other))
            continue;
        const QPoint place =
            besideOf(later.frameGeometry(), other->frameGeometry(), screen->availableGeometry());
        // besideOf gives the unchanged top-left when no move is needed or none fits, so no move is
        // made then.
        if (place != later.frameGeometry().topLeft())
            later.move(place);
        return;
    }
}

} // namespace korvane
