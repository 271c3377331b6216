#pragma once
// The pointer entering a window's frame (title bar and borders). The frame belongs to
// the window manager, so Qt reports entries into the client area only; the watch asks
// the X server, on Qt's own connection, for entries into the frame window as well.
// Without X11 it is silent.

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>

class QWidget;
struct xcb_connection_t;

namespace korvane {

class FrameEnterWatch : public QAbstractNativeEventFilter {
public:
    explicit FrameEnterWatch(std::function<void()> entered);
    ~FrameEnterWatch() override;
    FrameEnterWatch(const FrameEnterWatch&) = delete;
    FrameEnterWatch& operator=(const FrameEnterWatch&) = delete;

    // Looks up the frame around `window` once it has one (the window manager frames a
    // window after it is shown, and again when its native window is made anew).
    void follow(const QWidget& window);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void watchFrame(std::uint32_t frame);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t client_ = 0;
    std::uint32_t frame_ = 0;
    std::function<void()> entered_;
};

} // namespace korvane
