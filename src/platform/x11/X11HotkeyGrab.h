#pragma once
// System-wide hotkeys on X11: a passive grab of the key on the root window through
// Qt's own X connection, in its variants with NumLock and CapsLock, delivered by a
// native event filter. Without X11 (Wayland) every registration is refused; the
// running program is then reached through `korvane --toggle-monitor`.

#include "platform/GlobalHotkeys.h"

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <map>

struct xcb_connection_t;

namespace korvane {

class X11HotkeyGrab : public GlobalHotkeys, public QAbstractNativeEventFilter {
public:
    X11HotkeyGrab();
    ~X11HotkeyGrab() override;
    X11HotkeyGrab(const X11HotkeyGrab&) = delete;
    X11HotkeyGrab& operator=(const X11HotkeyGrab&) = delete;

    std::uint32_t window() const override { return root_; }
    std::string registerHotkey(int id, unsigned modifiers, unsigned virtualKey) override;
    void unregisterHotkey(int id) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t mask = 0; // X modifier mask without NumLock and CapsLock
        unsigned virtualKey = 0;
        unsigned modifiers = 0;
    };
    void ungrab(const Grab& grab, int variants);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::map<int, Grab> grabs_;
};

} // namespace korvane
