#include "gui/DisplayWindow.h"

#include "gui/Accessibility.h"
#include "gui/Fonts.h"
#include "gui/ScreenPlacement.h"
#include "gui/StatBar.h"
#include "gui/Twips.h"
#include "gui/WindowFrame.h"
#include "platform/x11/OnTop.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace korvane {

namespace {
constexpr Qt::WindowFlags kFrame =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
} // namespace

DisplayWindow::DisplayWindow(DisplayContext context)
    : QWidget(nullptr, Qt::Tool | kFrame), balloonView_(Display::balloonLook()),
      frameEnter_([this] { QTimer::singleShot(0, this, [this] { display_->pointerEntered(); }); }) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Korvane"));
    setFont(mappedFont(QStringLiteral("MS Sans Serif"), 8.25));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    setAutoFillBackground(true);
    setMouseTracking(true);

    display_ = std::make_unique<Display>(*this, balloonView_, context);
    display_->load();
    if (display_->unloaded())
        return;
    show();
    raise();
    activateWindow();
}

TwipsRect DisplayWindow::toTwips(const QRect& pixels) const {
    const double x = twipsPerPixelX(*this), y = twipsPerPixelY(*this);
    return {pixels.x() * x, pixels.y() * y, pixels.width() * x, pixels.height() * y};
}

QRect DisplayWindow::toPixels(const TwipsRect& twips) const {
    return QRect(twipsToPixelsX(twips.left, *this), twipsToPixelsY(twips.top, *this),
                 twipsToPixelsX(twips.width, *this), twipsToPixelsY(twips.height, *this));
}

void DisplayWindow::createRow(int row, const TwipsRect& label, const TwipsRect& bar) {
    auto* caption = new QLabel(this);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents); // the window sees the pointer
    caption->setGeometry(toPixels(label));
    auto* statBar = new StatBar(this);
    statBar->setGeometry(toPixels(bar));
    statBar->setMouseTracking(true);
    statBar->installEventFilter(this);
    caption->setBuddy(statBar); // read as the bar's label
    rows_.resize(std::max(rows_.size(), static_cast<std::size_t>(row) + 1));
    rows_[static_cast<std::size_t>(row)] = {caption, statBar};
    caption->show();
    statBar->show();
}

void DisplayWindow::removeRow(int row) {
    const Row removed = rows_.at(static_cast<std::size_t>(row));
    delete removed.label;
    delete removed.bar;
    rows_.erase(rows_.begin() + row);
}

void DisplayWindow::setRowCaption(int row, const std::string& caption) {
    label(row).setText(QString::fromStdString(caption));
    nameByRow(bar(row), label(row).text());
}

void DisplayWindow::setBarColours(int row, BarColours colours) {
    bar(row).setColours(classicColour(colours.start), classicColour(colours.end));
}

void DisplayWindow::setBarValue(int row, int percent) {
    bar(row).setValue(percent);
}

void DisplayWindow::setBarText(int row, const std::string& text) {
    bar(row).setText(QString::fromStdString(text));
}

WindowFrame DisplayWindow::frame() const {
    const QMargins margins = windowFrame(*this);
    return {margins.top() * twipsPerPixelY(*this), margins.left() * twipsPerPixelX(*this)};
}

void DisplayWindow::setOuterSize(double width, double height) {
    outerWidth_ = width;
    outerHeight_ = height;
    setFixedSize(clientSize());
}

// The outer size less the frame, but never less than the rows take with half the margin
// the first row has above and left of it: a compositor may report a frame with wide
// shadows (weston's for X windows), which would clip the rows otherwise.
QSize DisplayWindow::clientSize() const {
    QSize rows(0, 0);
    for (const Row& row : rows_) {
        const QRect both = row.label->geometry().united(row.bar->geometry());
        rows = rows.expandedTo(QSize(both.right() + 1, both.bottom() + 1));
    }
    if (!rows_.empty()) {
        const QRect first = rows_.front().label->geometry().united(rows_.front().bar->geometry());
        rows += QSize(first.left() / 2, first.top() / 2);
    }
    return clientSizeForOuter(*this, outerWidth_, outerHeight_).expandedTo(rows);
}

void DisplayWindow::moveTo(double left, double top) {
    const QPoint place(twipsToPixelsX(left, *this), twipsToPixelsY(top, *this));
    move(place);
    if (!isVisible())
        framePlace_ = place;
}

TwipsRect DisplayWindow::windowRect() const {
    return toTwips(frameGeometry());
}

TwipsRect DisplayWindow::clientRect() const {
    return toTwips(QRect(mapToGlobal(QPoint(0, 0)), size()));
}

TwipsRect DisplayWindow::barRect(int row) const {
    const StatBar& shown = *rows_.at(static_cast<std::size_t>(row)).bar;
    return toTwips(QRect(shown.mapToGlobal(QPoint(0, 0)), shown.size()));
}

TwipsRect DisplayWindow::workArea() const {
    return toTwips(QGuiApplication::primaryScreen()->availableGeometry());
}

bool DisplayWindow::onConnectedScreen(const TwipsRect& window) const {
    return liesOnConnectedScreen(toPixels(window));
}

TwipsPoint DisplayWindow::cursorPos() const {
    const QPoint pointer = QCursor::pos();
    return {pointer.x() * twipsPerPixelX(*this), pointer.y() * twipsPerPixelY(*this)};
}

void DisplayWindow::setOnTop(bool on) {
    korvane::setOnTop(*this, on);
}

void DisplayWindow::setOpacity(int alpha) {
    setWindowOpacity(alpha / 255.0);
}

void DisplayWindow::closeWindow() {
    close();
}

// Keys act on release, Escape included, and only when their press came here too: a
// key that a menu took (Escape closing the tray menu) releases over this window.
void DisplayWindow::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat())
        pressedKey_ = event->key();
    // The Menu key arrives as a context menu event; Shift+F10 is its other name.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        openTrayMenu(mapToGlobal(QPoint(0, 0)));
        return;
    }
    if (event->key() != Qt::Key_Escape)
        QWidget::keyPressEvent(event);
}

void DisplayWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat())
        return;
    const bool pressedHere = std::exchange(pressedKey_, 0) == event->key();
    if (!pressedHere)
        return;
    if (event->key() == Qt::Key_Escape)
        display_->KeyUp(KeyCode::Escape);
    else if (event->key() == Qt::Key_Home)
        display_->KeyUp(KeyCode::Home);
}

void DisplayWindow::mouseMoveEvent(QMouseEvent*) {
    display_->otherMouseMove();
}

void DisplayWindow::enterEvent(QEnterEvent*) {
    display_->pointerEntered();
}

// A move over a bar stops there: the window's own handler is for the rest of it.
bool DisplayWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        for (std::size_t row = 0; row < rows_.size(); ++row)
            if (rows_[row].bar == watched) {
                display_->barMouseMove(static_cast<int>(row));
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void DisplayWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !display_->unloaded()) {
        if (isActiveWindow())
            display_->activate();
        else
            display_->deactivate();
    }
    QWidget::changeEvent(event);
}

void DisplayWindow::standInForTray(std::function<void()> closed) {
    standingIn_ = true;
    standInClosed_ = std::move(closed);
    setFrameKind(Qt::Window | kFrame | Qt::WindowMinimizeButtonHint);
}

void DisplayWindow::returnToTray() {
    standingIn_ = false;
    standInClosed_ = nullptr;
    setFrameKind(Qt::Tool | kFrame);
}

// Changing the flags hides the window; the on-top state and visibility stay as they were.
void DisplayWindow::setFrameKind(Qt::WindowFlags flags) {
    const bool visible = isVisible();
    setWindowFlags(flags | (windowFlags() & Qt::WindowStaysOnTopHint));
    if (visible)
        show();
}

// A right click opens the menu only where the window stands in for the tray.
void DisplayWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (standingIn_ || event->reason() == QContextMenuEvent::Keyboard)
        openTrayMenu(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0))
                                                                    : event->globalPos());
}

void DisplayWindow::openTrayMenu(QPoint at) {
    if (trayMenu_ && !trayMenu_->isVisible())
        trayMenu_->popup(at);
}

void DisplayWindow::closeEvent(QCloseEvent* event) {
    display_->unload();
    event->accept();
    // Without a tray, closing the only window is how the user ends the program.
    if (standInClosed_)
        QTimer::singleShot(0, standInClosed_);
}

void DisplayWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    followFrame();
}

void DisplayWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followFrame();
}

// The window manager tells the frame only once the window is shown, without an event of
// its own; the height depends on it, and a place given before may have been taken for
// the client area's.
void DisplayWindow::followFrame() {
    if (!isVisible())
        return;
    frameEnter_.follow(*this);
    if (clientSize() != size())
        display_->frameChanged();
    if (framePlace_ && frameGeometry() != geometry()) {
        if (frameGeometry().topLeft() != *framePlace_)
            move(*framePlace_);
        framePlace_.reset();
    }
}

void DisplayWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QTimer::singleShot(0, this, [this] { followFrame(); });
}

} // namespace korvane
