#include "gui/TrayIconView.h"

#include "gui/IconFiguresPicture.h"
#include "gui/PopupWindow.h"
#include "gui/ProgramIcon.h"
#include "gui/QtTrayScreen.h"
#include "monitor/TrayPlacement.h"
#include "platform/x11/TrayPresence.h"
#include "tray/Menu.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace korvane {

namespace {
// The caption with its access key marked: underlined in the menu, unchanged otherwise.
QString captionWithAccessKey(const MenuEntryLayout& layout) {
    QString caption =
        QString::fromUtf8(layout.caption.data(), static_cast<qsizetype>(layout.caption.size()));
    const qsizetype at = caption.indexOf(QLatin1Char(layout.accessKey));
    if (layout.accessKey != 0 && at >= 0)
        caption.insert(at, QLatin1Char('&'));
    return caption;
}
} // namespace

TrayIconView::TrayIconView() : icon_(programIcon()) {
    QMenu* target = &menu_;
    for (const MenuEntryLayout& layout : trayMenuLayout()) {
        QMenu* parent = layout.inSubmenu ? target : &menu_;
        QAction* action = nullptr;
        switch (layout.kind) {
        case EntryKind::Separator:
            action = parent->addSeparator();
            break;
        case EntryKind::Submenu:
            target = menu_.addMenu(captionWithAccessKey(layout));
            action = target->menuAction();
            break;
        case EntryKind::Option:
        case EntryKind::Command:
            action = parent->addAction(captionWithAccessKey(layout));
            action->setCheckable(layout.kind == EntryKind::Option);
            // Check marks are the program's state: a click asks, the state answers.
            connect(action, &QAction::triggered, this, [this, action, entry = layout.entry] {
                action->setChecked(!action->isChecked());
                if (menuCommand)
                    menuCommand(entry);
            });
            break;
        }
        action->setObjectName(
            QString::fromUtf8(layout.name.data(), static_cast<qsizetype>(layout.name.size())));
        actions_[static_cast<std::size_t>(layout.entry)] = action;
    }
    icon_.setContextMenu(&menu_);
    connect(&icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                switch (why) {
                case QSystemTrayIcon::DoubleClick:
                    send(TrayMouse::LeftDoubleClick);
                    break;
                case QSystemTrayIcon::Context:
                    send(TrayMouse::RightButtonUp);
                    break;
                case QSystemTrayIcon::Trigger:
                    send(TrayMouse::LeftButtonUp);
                    break;
                default:
                    break;
                }
            });
    watchTray();
}

void TrayIconView::send(TrayMouse event) {
    if (trayMessage)
        trayMessage(event);
}

void TrayIconView::addTrayIcon(const std::string& tooltip) {
    tooltip_ = QString::fromStdString(tooltip);
    icon_.setToolTip(tooltip_);
    icon_.show();
    findIconWindow();
    // A tray host answers Qt's questions asynchronously: it counts as there until the
    // first check a moment later says otherwise.
    trayWasAvailable_ = true;
    QTimer::singleShot(1500, this, &TrayIconView::checkTray);
}

void TrayIconView::withholdTooltipWhileShown(PopupWindow& popup) {
    connect(&popup, &PopupWindow::shownChanged, this,
            [this](bool popupShown) { setTooltipShown(!popupShown); });
    connect(&popup, &QObject::destroyed, this, [this] { setTooltipShown(true); });
}

void TrayIconView::setTooltipShown(bool shown) {
    icon_.setToolTip(shown ? tooltip_ : QString());
    if (!shown)
        QToolTip::hideText();
}

void TrayIconView::watchTray() {
    connect(new TrayPresence(this), &TrayPresence::mayHaveChanged, this, &TrayIconView::checkTray);
}

void TrayIconView::checkTray() {
    if (!icon_.isVisible())
        return;
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (available == trayWasAvailable_)
        return;
    trayWasAvailable_ = available;
    if (available) {
        // Docks the icon with the tray that has just appeared.
        icon_.hide();
        icon_.show();
    }
    if (trayAvailabilityChanged)
        trayAvailabilityChanged(available);
}

// Qt draws an XEmbed tray icon in a top-level widget of its own; watching it gives
// the pointer's movements over the icon.
void TrayIconView::findIconWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0) {
            iconWindow_ = widget;
            widget->setMouseTracking(true);
            widget->installEventFilter(this);
            return;
        }
    }
}

bool TrayIconView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == iconWindow_ &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter))
        send(TrayMouse::Move);
    return QObject::eventFilter(watched, event);
}

void TrayIconView::removeTrayIcon() {
    icon_.hide();
}

void TrayIconView::openMenuAtPointer() {
    // An XEmbed tray opens the context menu itself on a right click.
    if (menu_.isVisible())
        return;
    menu_.activateWindow();
    menu_.popup(QCursor::pos());
}

void TrayIconView::openMenuAtIcon() {
    if (menu_.isVisible())
        return;
    const Rect icon = locateIcon();
    const QSize size = menu_.sizeHint();
    const Point place =
        menuTopLeft(QtTrayScreen().areasAround(icon), icon, size.width(), size.height());
    menu_.popup(QPoint(place.x, place.y));
    // Without a window of ours active the keys would not reach it.
    menu_.activateWindow();
}

void TrayIconView::entryChanged(MenuEntry entry, const EntryState& state) {
    QAction* action = actions_[static_cast<std::size_t>(entry)];
    action->setChecked(state.checked);
    action->setEnabled(state.enabled);
    action->setVisible(state.visible);
}

Point TrayIconView::cursorPos() {
    const QPoint position = QCursor::pos();
    return {position.x(), position.y()};
}

Rect TrayIconView::locateIcon() {
    if (!iconLocatable())
        return {};
    const QRect area(iconWindow_->mapToGlobal(QPoint(0, 0)), iconWindow_->size());
    return {area.left(), area.top(), area.right(), area.bottom()};
}

// A tray that appears or restarts later gets a new icon window from Qt.
bool TrayIconView::iconLocatable() {
    if (!iconWindow_ && icon_.isVisible())
        findIconWindow();
    return iconWindow_ && iconWindow_->isVisible();
}

// On a StatusNotifierItem host the largest picture sent decides.
int TrayIconView::iconPixels() {
    if (!iconLocatable())
        return std::end(kIconFigureSizes)[-1];
    const QSize size = iconWindow_->size() * iconWindow_->devicePixelRatioF();
    return std::min(size.width(), size.height());
}

void TrayIconView::showIconFigures(const IconFigureValues& figures) {
    icon_.setIcon(iconFiguresIcon(figures));
}

void TrayIconView::showProgramIcon() {
    icon_.setIcon(programIcon());
}

} // namespace korvane
