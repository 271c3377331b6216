/*
 * Reports screen areas for windows placed by the tray icon, picking the screen that holds the
 * icon's centre.
 */
#include "gui/QtTrayScreen.h"

#include "gui/Twips.h"

#include <QGuiApplication>

namespace korvane {

namespace {
Rect rectOf(const QRect& area) {
    // Right and bottom are QRect's inclusive edges.
    return {area.left(), area.top(), area.right(), area.bottom()};
}
} // namespace

ScreenAreas QtTrayScreen::areasAround(const Rect& icon) const {
    // An empty icon rectangle, or a centre that lies off every screen, falls back to the primary
    // screen.
    const QScreen* screen = icon.empty()
                                ? nullptr
                                : QGuiApplication::screenAt(QPoint((icon.left + icon.right) / 2,
                                                                   (icon.top + icon.bottom) / 2));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return {rectOf(screen->geometry()), rectOf(screen->availableGeometry())};
}

double QtTrayScreen::twipsPerPixel() const {
    return twipsPerPixelX(*QGuiApplication::primaryScreen());
}

} // namespace korvane
