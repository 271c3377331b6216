#pragma once
// The tray icon and its menu on Qt. QSystemTrayIcon speaks both tray protocols. On
// an XEmbed tray the icon is a window of ours, so the pointer moving over it is
// seen and its place on screen is known; a StatusNotifierItem host tells neither,
// and the icon then counts as not locatable.

#include "monitor/IconFiguresView.h"
#include "state/IconLocator.h"
#include "state/TrayView.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <array>
#include <functional>

namespace korvane {

class PopupWindow;

class TrayIconView : public QObject, public TrayView, public IconLocator, public IconFiguresView {
    Q_OBJECT
public:
    TrayIconView();

    std::function<void(TrayMouse event)> trayMessage;
    std::function<void(MenuEntry entry)> menuCommand;
    // A tray appeared (true), or none is there (false) a moment after the icon was added
    // or went away since.
    std::function<void(bool available)> trayAvailabilityChanged;

    void addTrayIcon(const std::string& tooltip) override;
    // The icon's tool tip is withheld while the quick popup shows: it would cover the
    // popup's corner at the icon.
    void withholdTooltipWhileShown(PopupWindow& popup);
    void removeTrayIcon() override;
    void openMenuAtPointer() override;
    void openMenuAtIcon() override;
    void entryChanged(MenuEntry entry, const EntryState& state) override;
    Point cursorPos() override;

    Rect locateIcon() override;
    bool iconLocatable() override;

    int iconPixels() override;
    void showIconFigures(const IconFigureValues& figures) override;
    void showProgramIcon() override;

    QMenu& menu() { return menu_; }
    QSystemTrayIcon& icon() { return icon_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findIconWindow();
    void watchTray();
    void checkTray();
    void send(TrayMouse event);
    void setTooltipShown(bool shown);

    QSystemTrayIcon icon_;
    QMenu menu_;
    std::array<QAction*, kMenuEntryCount> actions_{};
    QPointer<QWidget> iconWindow_;
    QString tooltip_;
    bool trayWasAvailable_ = true;
};

} // namespace korvane
