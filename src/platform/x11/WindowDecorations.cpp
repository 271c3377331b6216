/*
 * Writes the _MOTIF_WM_HINTS property of a window each time it is shown. A DecorationRequest is a
 * child of the window, so it is deleted with it; it filters the window's events and writes the
 * hints on each Show, so a native window made anew gets them again. Without an X11 connection, or
 * when the atom cannot be interned, nothing is written.
 */
#include "platform/x11/WindowDecorations.h"

#include "platform/x11/X11Atom.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>

namespace korvane {

namespace {
// The Motif window-manager hints: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHasFunctions = 1, kHasDecorations = 2;
constexpr std::uint32_t kFunctionMove = 4, kFunctionClose = 32;
constexpr std::uint32_t kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16;

// MovableClose gives 4 | 32 = 36; the return after the switch covers a value outside the
// enumeration.
std::uint32_t functions(FixedBorder border) {
    switch (border) {
    case FixedBorder::TitleOnly:
        return 0;
    case FixedBorder::MovableNoMenu:
        return kFunctionMove;
    case FixedBorder::MovableClose:
        return kFunctionMove | kFunctionClose;
    }
    return 0;
}

void setMotifHints(const QWidget& window, FixedBorder border) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const std::uint32_t atom = internX11Atom(connection, "_MOTIF_WM_HINTS");
    if (atom == 0)
        return;
    // Both hint groups are marked present; the decorations are always border and title, with the
    // menu decoration only for MovableClose, and the last two words stay 0.
    const std::array<std::uint32_t, 5> hints{
        kHasFunctions | kHasDecorations, functions(border),
        kDecorBorder | kDecorTitle | (border == FixedBorder::MovableClose ? kDecorMenu : 0), 0, 0};
    // The property's type is the atom itself, in 32-bit format with five elements, replacing any
    // earlier value.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom, atom, 32, hints.size(),
                        hints.data());
    xcb_flush(connection);
}

class DecorationRequest : public QObject {
public:
    DecorationRequest(QWidget& window, FixedBorder border) : QObject(&window), border_(border) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            setMotifHints(static_cast<QWidget&>(*watched), border_);
        // Returning false lets the Show event reach the window as usual.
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
