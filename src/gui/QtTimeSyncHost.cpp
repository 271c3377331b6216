/*
 * Connects the synchronisation window to the tray menu's sync entry, the open options dialog and
 * the primary screen. Calls meant for the options dialog do nothing while none is open.
 */
#include "gui/QtTimeSyncHost.h"

#include "gui/OptionsDialog.h"
#include "gui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace korvane {

void QtTimeSyncHost::setSyncMenuEnabled(bool enabled) {
    entries_.setEnabled(MenuEntry::mnuSync, enabled);
}

std::optional<OptionsDialogLayout> QtTimeSyncHost::optionsDialog() const {
    if (const OptionsDialog* dialog = openOptions_())
        return dialog->syncNowLayout();
    return std::nullopt;
}

void QtTimeSyncHost::setSyncNowButtonEnabled(bool enabled) {
    if (OptionsDialog* dialog = openOptions_())
        dialog->setSyncNowEnabled(enabled);
}

void QtTimeSyncHost::showTimeServerSettings() {
    options_.showOptions();
    // Opens the options dialog, or brings it forward, then selects tab index 3.
    options_.selectOptionsTab(3);
}

WorkArea QtTimeSyncHost::workArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // An empty WorkArea when there is no primary screen.
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    return {area.width() * twipsPerPixelX(*screen), area.height() * twipsPerPixelY(*screen)};
}

} // namespace korvane
