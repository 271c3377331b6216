#include "gui/QtTimeSyncHost.h"

#include <QGuiApplication>
#include <QScreen>

namespace korvane {

void QtTimeSyncHost::setSyncMenuEnabled(bool enabled) {
    entries_.setEnabled(MenuEntry::mnuSync, enabled);
}

void QtTimeSyncHost::showTimeServerSettings() {
    windows_.showOptions(3);
}

WorkArea QtTimeSyncHost::workArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    return {area.width() * 1440.0 / screen->logicalDotsPerInchX(),
            area.height() * 1440.0 / screen->logicalDotsPerInchY()};
}

} // namespace korvane
