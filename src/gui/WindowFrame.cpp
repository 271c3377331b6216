/*
 * Keeps windows at an outer size given in twips and places them by their outer frame, though the
 * frame is only known once the window manager has framed the window. windowFrame gives the real
 * margins while visible, else a style estimate; clientSizeForOuter subtracts them from the twip
 * size. OuterSizeKeeper reapplies the fixed client size on show, move and activation, since each
 * may bring new margins. FramePlacer, left by moveFrameTo, moves the frame to its place again once
 * a frame is known, then deletes itself.
 */
#include "gui/WindowFrame.h"

#include "gui/ScreenPlacement.h"
#include "gui/Twips.h"

#include <QEvent>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace korvane {

namespace {
// Re-applies the client size when an event may come with a new frame.
class OuterSizeKeeper : public QObject {
public:
    OuterSizeKeeper(QWidget& window, double widthTwips, double heightTwips)
        : QObject(&window), window_(window), width_(widthTwips), height_(heightTwips) {
        apply();
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::WindowActivate:
            if (watched == &window_)
                apply();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void apply() {
        const QSize client = clientSizeForOuter(window_, width_, height_);
        // setFixedSize runs only when the fixed size really changes, so repeated events cause no
        // needless resizes.
        if (window_.minimumSize() != client || window_.maximumSize() != client)
            window_.setFixedSize(client);
    }

    QWidget& window_;
    double width_, height_;
};
// Moves the frame to its place again once the window manager has framed the window.
class FramePlacer : public QObject {
public:
    // The object name lets moveFrameTo find and delete an earlier placer.
    static constexpr const char* kName = "korvane-frame-placer";

    FramePlacer(QWidget& window, QPoint outer) : QObject(&window), window_(window), outer_(outer) {
        setObjectName(kName);
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool mayBeFramed = event->type() == QEvent::Move || event->type() == QEvent::Show ||
                                 event->type() == QEvent::WindowActivate;
        // A frame geometry differing from the client geometry means the window manager's frame is
        // now known.
        if (watched == &window_ && mayBeFramed && window_.isVisible() &&
            window_.frameGeometry() != window_.geometry()) {
            // The real frame may be larger than the estimate the place was found with.
            const QPoint place = keepOnScreen(QRect(outer_, window_.frameGeometry().size()));
            if (window_.frameGeometry().topLeft() != place)
                window_.move(place);
            // One correction only: the placer deletes itself after the first framed event.
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    QPoint outer_;
};
} // namespace

QMargins windowFrame(const QWidget& window) {
    if (const QWindow* handle = window.windowHandle(); handle && window.isVisible())
        return handle->frameMargins();
    const QStyle* style = window.style();
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // Estimate from the style: with a frame width of 4 and a title bar of 18 the margins are 4,
    // 22, 4, 4.
    return QMargins(frame, frame + titleBar, frame, frame);
}

QSize clientSizeForOuter(const QWidget& window, double widthTwips, double heightTwips) {
    const QMargins frame = windowFrame(window);
    // At least 1 pixel each way, so a frame larger than the outer size never gives an empty
    // window; at 96 DPI, 5535 twips less a 4 + 4 frame is 369 - 8 = 361.
    return QSize(std::max(1, twipsToPixelsX(widthTwips, window) - frame.left() - frame.right()),
                 std::max(1, twipsToPixelsY(heightTwips, window) - frame.top() - frame.bottom()));
}

void keepOuterSize(QWidget& window, double widthTwips, double heightTwips) {
    new OuterSizeKeeper(window, widthTwips, heightTwips);
}

void moveFrameTo(QWidget& window, QPoint outer) {
    // Only the latest place counts.
    delete window.findChild<QObject*>(FramePlacer::kName, Qt::FindDirectChildrenOnly);
    window.move(outer);
    // When the frame is already known, the move is final and no placer is needed.
    if (window.frameGeometry() == window.geometry())
        new FramePlacer(window, outer);
}

} // namespace korvane
