/*
 * Sets the _MOTIF_WM_HINTS property on an X11 window each time it is shown, asking the window
 * manager for a border and a title and, for MovableNoMenu, allowing only the move function,
 * otherwise no functions. requestDecorations attaches a DecorationRequest as a child of the
 * window, so it lives as long as the window and needs no other owner.
 */
#include "gui/WindowDecorations.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace korvane {

namespace {
// The Motif window-manager hints: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHasFunctions = 1, kHasDecorations = 2;
constexpr std::uint32_t kFunctionMove = 4;
constexpr std::uint32_t kDecorBorder = 2, kDecorTitle = 8;

void setMotifHints(const QWidget& window, FixedBorder border) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // On a platform without an X11 connection nothing is set.
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    constexpr char kName[] = "_MOTIF_WM_HINTS";
    // The reply is freed with std::free; only_if_exists is 0, so the atom is created if the server
    // lacks it.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName),
                              nullptr),
        &std::free);
    if (!atom)
        return;
    // Five 32-bit fields in the order flags, functions, decorations, input mode, status.
    const std::array<std::uint32_t, 5> hints{
        kHasFunctions | kHasDecorations, border == FixedBorder::MovableNoMenu ? kFunctionMove : 0,
        kDecorBorder | kDecorTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom->atom, atom->atom, 32,
                        hints.size(), hints.data());
    xcb_flush(connection);
}

class DecorationRequest : public QObject {
public:
    DecorationRequest(QWidget& window, FixedBorder border) : QObject(&window), border_(border) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Re-applied on every Show; returning false lets the event go on to the window.
        if (event->type() == QEvent::Show)
            setMotifHints(static_cast<QWidget&>(*watched), border_);
        return false;
    }

private:
    FixedBorder border_;
};
} // namespace

void requestDecorations(QWidget& window, FixedBorder border) {
    new DecorationRequest(window, border);
}

} // namespace korvane
