/*
 * Sets or clears the stay-on-top flag, restoring the geometry and visibility that re-creating the
 * native window loses, and lets a dialog take the flag from any visible on-top window of the
 * program.
 */
#include "platform/x11/OnTop.h"

#include <QApplication>
#include <QWidget>

namespace korvane {

void setOnTop(QWidget& window, bool on) {
    // Returning on an unchanged flag avoids a needless re-creation.
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // Changing a window flag re-creates the native window, which hides it.
    const QRect geometry = window.geometry();
    const bool visible = window.isVisible();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, on);
    window.setGeometry(geometry);
    if (visible)
        window.show();
}

void keepAboveOnTopWindows(QWidget& dialog) {
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window != &dialog && window->isVisible() &&
            window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
}

} // namespace korvane
