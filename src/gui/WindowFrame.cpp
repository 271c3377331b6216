#include "gui/WindowFrame.h"

#include "gui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace korvane {

namespace {
// Until a window manager has framed one of our windows: a common title bar and border.
QMargins lastKnownFrame(1, 20, 1, 1);
} // namespace

QMargins frameMargins(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (window.isVisible() && !margins.isNull())
        lastKnownFrame = margins;
    return window.isVisible() ? margins : lastKnownFrame;
}

QSize clientSizeFor(const QWidget& window, double outerWidth, double outerHeight) {
    const QMargins frame = frameMargins(window);
    return QSize(twipsToPixelsX(outerWidth, window) - frame.left() - frame.right(),
                 twipsToPixelsY(outerHeight, window) - frame.top() - frame.bottom());
}

bool liesOnConnectedScreen(const QRect& window) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(window))
            return true;
    return false;
}

} // namespace korvane
