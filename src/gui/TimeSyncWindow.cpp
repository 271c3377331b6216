/*
 * Builds the time synchronisation dialog at fixed twip positions and hands button clicks, the
 * Escape release, the first show and the close to the TimeSyncExec it owns, which drives the
 * window back through the view methods (log, status line, buttons, busy pointer, move, close). The
 * window deletes itself once closed, and closeEvent reports its last place in twips to the run
 * exactly once. busy_ tracks whether this window holds an application-wide override cursor, so
 * pushes and pops stay paired, including in the destructor. A left press on the body or on the
 * title label starts a window-system move.
 */
#include "gui/TimeSyncWindow.h"

#include "gui/Fonts.h"
#include "gui/ScreenPlacement.h"
#include "gui/Twips.h"
#include "gui/WindowFrame.h"
#include "platform/x11/WindowDecorations.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

namespace korvane {

namespace {
// Outer size of the window, frame included, in twips; at 96 logical DPI (15 twips per pixel) it is
// 369 by 212 pixels.
constexpr double kWidth = 5535, kHeight = 3180;
constexpr double kLogWidth = 5205;
// At 96 DPI the status line is 330 / 15 = 22 pixels high.
constexpr double kStatusHeight = 330;
} // namespace

TimeSyncWindow::TimeSyncWindow(TimeSyncHost& host, TimeSyncServices services, RequestFlags runFlags)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Korvane - Time Synchronization"));
    setFont(mappedFont(QStringLiteral("MS Sans Serif"), 8.25));
    // The fixed client size is recomputed from this outer size whenever the window manager's frame
    // may have changed.
    keepOuterSize(*this, kWidth, kHeight);
    requestDecorations(*this, FixedBorder::MovableNoMenu);
    // Turns a twip rectangle into this widget's pixels; at 96 DPI the Retry button's 120, 2160,
    // 1095, 375 becomes 8, 144, 73, 25.
    const auto place = [this](QWidget* widget, double left, double top, double width,
                              double height) {
        widget->setGeometry(twipsToPixelsX(left, *this), twipsToPixelsY(top, *this),
                            twipsToPixelsX(width, *this), twipsToPixelsY(height, *this));
    };

    title_ = new QLabel(QStringLiteral("Korvane - Time Synchronization"), this);
    title_->setFont(mappedFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    place(title_, 120, 60, 5205, 300);
    // Lets a left press on the title label start a window drag, as eventFilter does.
    title_->installEventFilter(this);

    log_ = new QTreeWidget(this);
    log_->setObjectName(QStringLiteral("SyncLog"));
    log_->setColumnCount(1);
    log_->setHeaderLabels({QStringLiteral("Event Log")});
    log_->setRootIsDecorated(false);
    log_->setFocusPolicy(Qt::NoFocus); // the focus belongs to the buttons
    log_->setSelectionMode(QAbstractItemView::NoSelection);
    place(log_, 120, 420, kLogWidth + 90, 1650);
    // A long line widens the column (with a horizontal scroll) instead of being cut off.
    log_->header()->setStretchLastSection(false);
    // The column is never narrower than the log's width, so short lines still fill it;
    // ResizeToContents widens it past that for long lines.
    log_->header()->setMinimumSectionSize(twipsToPixelsX(kLogWidth, *this));
    log_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    log_->setTextElideMode(Qt::ElideNone);

    retry_ = new QPushButton(QStringLiteral("&Retry"), this);
    settings_ = new QPushButton(QStringLiteral("&Settings"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    place(retry_, 120, 2160, 1095, 375);
    place(settings_, 1320, 2160, 1095, 375);
    place(cancel_, 4320, 2160, 1095, 375);
    cancel_->setDefault(true);
    // Retry and Settings start hidden and disabled until the run asks for them; both buttons must
    // exist before this call, which dereferences them.
    showRetryAndSettings(false);

    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    // Needs status_ to exist; resizeEvent repeats it whenever the client size changes.
    placeStatusBar();

    // Created after every widget the view methods touch exists.
    exec_ = std::make_unique<TimeSyncExec>(*this, host, std::move(services), runFlags);
    connect(retry_, &QPushButton::clicked, this, [this] { exec_->retryClicked(); });
    connect(settings_, &QPushButton::clicked, this, [this] { exec_->settingsClicked(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { exec_->cancelClicked(); });
}

TimeSyncWindow::~TimeSyncWindow() {
    // Releases an override cursor still held, since it is application-wide and would otherwise
    // outlive the window.
    setBusyPointer(false);
}

// Converts the stored twip place to pixels, grows the client size by the real or estimated frame,
// keeps that outer rectangle on screen, then moves the frame there; moveFrameTo corrects the place
// again once the real frame is known.
void TimeSyncWindow::moveTo(double leftTwips, double topTwips) {
    const QPoint stored(twipsToPixelsX(leftTwips, *this), twipsToPixelsY(topTwips, *this));
    const QMargins frame = windowFrame(*this);
    moveFrameTo(*this, keepOnScreen(QRect(stored, size().grownBy(frame))));
}

// The status line lies along the bottom of the client area, whose height follows the
// window manager's frame.
void TimeSyncWindow::placeStatusBar() {
    const int height = twipsToPixelsY(kStatusHeight, *this);
    // Placed from the widget's own height, so it follows every change keepOuterSize makes to the
    // client size.
    status_->setGeometry(0, this->height() - height, width(), height);
}

void TimeSyncWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeStatusBar();
}

void TimeSyncWindow::clearLog() {
    log_->clear();
}

void TimeSyncWindow::appendLogLine(const std::string& line) {
    const QString text = QString::fromStdString(line);
    // The item is appended after the last one and owned by log_; the tool tip carries the whole
    // line and scrolling keeps the newest line in view.
    auto* item = new QTreeWidgetItem(log_, {text});
    item->setToolTip(0, text);
    log_->scrollToItem(item);
}

void TimeSyncWindow::setStatusText(const std::string& text) {
    status_->showMessage(QString::fromStdString(text));
    // repaint paints at once instead of waiting for the event loop to process an update.
    status_->repaint();
}

void TimeSyncWindow::showRetryAndSettings(bool shown) {
    for (QPushButton* button : {retry_, settings_}) {
        button->setVisible(shown);
        button->setEnabled(shown);
    }
}

void TimeSyncWindow::setCancelCaption(const std::string& caption) {
    cancel_->setText(QString::fromStdString(caption));
}

void TimeSyncWindow::setBusyPointer(bool busy) {
    // Override cursors stack in QApplication, so each set needs exactly one restore; a repeated
    // call with the same value does nothing, so true, true, false leaves no override.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TimeSyncWindow::closeWindow() {
    // close() runs closeEvent, and WA_DeleteOnClose then deletes the window.
    close();
}

// The run starts with the window's first activation; a window shown without a window
// manager may never be activated, so being shown counts as well.
void TimeSyncWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The zero-delay timer runs after the show has finished and control is back in the event loop;
    // the window is painted before the run is activated.
    QTimer::singleShot(0, this, [this] {
        repaint();
        exec_->activate();
    });
}

void TimeSyncWindow::closeEvent(QCloseEvent* event) {
    // unloaded_ makes the run's unload happen once even if close events repeat. The pixel position
    // is turned into twips by multiplying, so x = 200 at 96 DPI is 3000 twips.
    if (!unloaded_) {
        unloaded_ = true;
        exec_->unload(pos().x() * twipsPerPixelX(*this), pos().y() * twipsPerPixelY(*this));
        setBusyPointer(false);
    }
    event->accept();
}

// Escape closes the window on release, like every other key the run listens to.
void TimeSyncWindow::keyPressEvent(QKeyEvent* event) {
    // Dropping the press keeps QDialog's own Escape handling, which would reject and close the
    // window, from running.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TimeSyncWindow::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeated releases are ignored, so holding Escape sends a single KeyUp.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        exec_->KeyUp(KeyCode::Escape);
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void TimeSyncWindow::startDrag() {
    // No native window exists yet when windowHandle is null; startSystemMove leaves the move to
    // the window system.
    if (QWindow* window = windowHandle())
        window->startSystemMove();
}

void TimeSyncWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        startDrag();
    // The press is still passed on to QDialog.
    QDialog::mousePressEvent(event);
}

bool TimeSyncWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == title_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        startDrag();
    // The event is never consumed here, so the label still receives it.
    return QDialog::eventFilter(watched, event);
}

} // namespace korvane
