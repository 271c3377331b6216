#include "platform/x11/FrameEnterWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <xcb/xcb.h>

namespace korvane {

namespace {

// The window's ancestor just below the root: the frame, or the window itself while it
// is not framed. 0 when the server cannot tell.
std::uint32_t topLevelAncestor(xcb_connection_t* connection, std::uint32_t window) {
    while (true) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree)
            return 0;
        const std::uint32_t parent = tree->parent;
        const std::uint32_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return window;
        window = parent;
    }
}

} // namespace

FrameEnterWatch::FrameEnterWatch(std::function<void()> entered) : entered_(std::move(entered)) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    connection_ = x11->connection();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameEnterWatch::~FrameEnterWatch() {
    watchFrame(0);
}

void FrameEnterWatch::follow(const QWidget& window) {
    if (!connection_ || !window.testAttribute(Qt::WA_WState_Created))
        return;
    const auto client = static_cast<std::uint32_t>(window.winId());
    if (client == client_ && frame_ != 0)
        return;
    client_ = client;
    const std::uint32_t top = topLevelAncestor(connection_, client);
    // Our own window's event mask is Qt's to set.
    watchFrame(top == client ? 0 : top);
}

// Each client has its own event mask on a window, so asking for entries into the
// window manager's frame leaves what it and others asked for alone.
void FrameEnterWatch::watchFrame(std::uint32_t frame) {
    if (!connection_ || frame == frame_)
        return;
    const auto select = [this](std::uint32_t window, std::uint32_t mask) {
        // A frame already destroyed answers with an error that nobody needs to see.
        const xcb_void_cookie_t cookie =
            xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask);
        xcb_discard_reply(connection_, cookie.sequence);
    };
    if (frame_ != 0)
        select(frame_, XCB_EVENT_MASK_NO_EVENT);
    frame_ = frame;
    if (frame_ != 0)
        select(frame_, XCB_EVENT_MASK_ENTER_WINDOW);
    xcb_flush(connection_);
}

bool FrameEnterWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || frame_ == 0)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_ENTER_NOTIFY &&
        static_cast<const xcb_enter_notify_event_t*>(message)->event == frame_)
        entered_();
    return false;
}

} // namespace korvane
