#pragma once
// The monitor window on Qt: caption " Korvane", black background, no task-bar entry,
// one white caption and one StatBar per row. Display keeps the state; the window draws
// and forwards the keys, the pointer, activation and closing to it. It deletes itself
// when it closes.

#include "gui/QtBalloonView.h"
#include "monitor/Display.h"
#include "platform/x11/FrameEnterWatch.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace korvane {

class StatBar;

class DisplayWindow : public QWidget, public DisplayView {
    Q_OBJECT
public:
    // Loads the window; it is shown unless it unloaded at once (no row to show).
    explicit DisplayWindow(DisplayContext context);

    Display& display() { return *display_; }
    // The tray menu, which the Menu key and Shift+F10 open over the window, so that the
    // keyboard reaches it wherever the tray gives no access to it.
    void setTrayMenu(QMenu* menu) { trayMenu_ = menu; }
    // Without a tray: an ordinary window with a task-bar entry, the tray menu as its
    // context menu, and `closed` run after it closes. returnToTray makes it a tool window
    // again.
    void standInForTray(std::function<void()> closed);
    void returnToTray();
    StatBar& bar(int row) { return *rows_.at(static_cast<std::size_t>(row)).bar; }
    QLabel& label(int row) { return *rows_.at(static_cast<std::size_t>(row)).label; }

    void createRow(int row, const TwipsRect& label, const TwipsRect& bar) override;
    void removeRow(int row) override;
    void setRowCaption(int row, const std::string& caption) override;
    void setBarColours(int row, BarColours colours) override;
    void setBarValue(int row, int percent) override;
    void setBarText(int row, const std::string& text) override;
    WindowFrame frame() const override;
    void setOuterSize(double width, double height) override;
    void moveTo(double left, double top) override;
    TwipsRect windowRect() const override;
    TwipsRect clientRect() const override;
    TwipsRect barRect(int row) const override;
    TwipsRect workArea() const override;
    bool onConnectedScreen(const TwipsRect& window) const override;
    TwipsPoint cursorPos() const override;
    void setOnTop(bool on) override;
    void setOpacity(int alpha) override;
    void closeWindow() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize clientSize() const;
    struct Row {
        QLabel* label;
        StatBar* bar;
    };
    TwipsRect toTwips(const QRect& pixels) const;
    QRect toPixels(const TwipsRect& twips) const;
    void followFrame();
    void setFrameKind(Qt::WindowFlags flags);
    void openTrayMenu(QPoint at);

    QtBalloonView balloonView_; // outlives the display, which hides its balloons
    std::vector<Row> rows_;
    double outerWidth_ = 0;
    double outerHeight_ = 0;
    std::optional<QPoint> framePlace_; // asked for before the frame was known
    int pressedKey_ = 0;               // the key whose press this window received last
    FrameEnterWatch frameEnter_;       // the title bar and borders are part of the window too
    std::unique_ptr<Display> display_;
    QPointer<QMenu> trayMenu_;
    bool standingIn_ = false;
    std::function<void()> standInClosed_;
};

} // namespace korvane
