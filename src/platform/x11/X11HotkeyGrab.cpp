/*
 * Registers global hotkeys as passive key grabs on the root window of Qt's X connection and
 * reports their presses through `pressed`. Each registration grabs four variants of its modifier
 * mask, plain and with CapsLock, NumLock or both, and is kept in grabs_ by id. The event filter
 * strips those lock bits again, so a press in any variant matches the stored mask. Unregistering
 * and the destructor release all four variants.
 */
#include "platform/x11/X11HotkeyGrab.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace korvane {

namespace {

constexpr std::uint8_t kBadAccess = 10;
constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;
// The lock keys do not change a hotkey, so each one is grabbed with them too.
constexpr std::uint16_t kLockVariants[] = {0, XCB_MOD_MASK_LOCK, kNumLock,
                                           XCB_MOD_MASK_LOCK | kNumLock};
constexpr int kVariantCount = 4;

// Maps the program's modifier bits onto X masks; for example, kModControl | kModAlt gives Control
// | Mod1.
std::uint16_t xModifierMask(unsigned modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & kModAlt)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & kModControl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & kModShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & kModWin)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Letters, digits and function keys, the keys a hotkey is made of.
xcb_keysym_t keysymOf(unsigned virtualKey) {
    // An uppercase letter becomes its lowercase keysym, so 'F' (70) gives 'f' (102); digits keep
    // their code, and 112 to 135 count on from 0xffbe, so 115 gives 0xffc1.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 'a';
    if (virtualKey >= '0' && virtualKey <= '9')
        return virtualKey;
    if (virtualKey >= 112 && virtualKey <= 135)
        return 0xffbe + (virtualKey - 112); // XK_F1 onwards
    return XCB_NO_SYMBOL;
}

std::uint8_t keycodeOf(xcb_connection_t* connection, unsigned virtualKey) {
    const xcb_keysym_t keysym = keysymOf(virtualKey);
    if (keysym == XCB_NO_SYMBOL)
        return 0;
    // A fresh key-symbol table is made for each lookup and freed on return; only the first keycode
    // carrying the keysym is used, and 0 means none.
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(connection), &xcb_key_symbols_free);
    const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
        xcb_key_symbols_get_keycode(symbols.get(), keysym), &std::free);
    return codes ? codes.get()[0] : 0;
}

} // namespace

X11HotkeyGrab::X11HotkeyGrab() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    connection_ = x11->connection();
    // The first screen's root window receives the grabs.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotkeyGrab::~X11HotkeyGrab() {
    for (const auto& [id, grab] : grabs_)
        ungrab(grab, kVariantCount);
    if (connection_) {
        xcb_flush(connection_);
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

std::string X11HotkeyGrab::registerHotkey(int id, unsigned modifiers, unsigned virtualKey) {
    if (!connection_)
        return "this desktop offers no global key grab (no X11); bind a key to "
               "'korvane --toggle-monitor' in the desktop's keyboard settings instead";
    // Re-registering an id first releases its old grab, so a failed attempt leaves that id with
    // none.
    unregisterHotkey(id);
    const Grab grab{keycodeOf(connection_, virtualKey), xModifierMask(modifiers), virtualKey,
                    modifiers};
    if (grab.keycode == 0)
        return "the keyboard has no key for key code " + std::to_string(virtualKey);
    for (int variant = 0; variant < kVariantCount; ++variant) {
        // The checked request and xcb_request_check wait for the server's answer to each grab, so
        // a refusal is known before the next variant.
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(connection_, 0, root_, grab.mask | kLockVariants[variant],
                                 grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(connection_, cookie), &std::free);
        if (error) {
            // Releases only the variants already taken: if variant 2 fails, ungrab(grab, 2) undoes
            // variants 0 and 1.
            ungrab(grab, variant);
            xcb_flush(connection_);
            return error->error_code == kBadAccess ? "another program holds the key combination"
                                                   : "the X server refused the key grab (error " +
                                                         std::to_string(error->error_code) + ")";
        }
    }
    // Stored only after all four variants succeed.
    grabs_[id] = grab;
    return {};
}

void X11HotkeyGrab::unregisterHotkey(int id) {
    const auto found = grabs_.find(id);
    if (found == grabs_.end())
        return;
    ungrab(found->second, kVariantCount);
    xcb_flush(connection_);
    grabs_.erase(found);
}

void X11HotkeyGrab::ungrab(const Grab& grab, int variants) {
    for (int variant = 0; variant < variants; ++variant)
        xcb_ungrab_key(connection_, grab.keycode, root_, grab.mask | kLockVariants[variant]);
}

bool X11HotkeyGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || grabs_.empty())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking with 0x7f drops the bit that the X protocol sets on events sent by clients.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event != root_)
        return false;
    // The low byte holds the modifier bits; without CapsLock and NumLock, Control with NumLock on
    // (Control | Mod2) compares as Control.
    const std::uint16_t mask = press->state & 0xff & ~(XCB_MOD_MASK_LOCK | kNumLock);
    for (const auto& [id, grab] : grabs_)
        if (grab.keycode == press->detail && grab.mask == mask) {
            if (pressed)
                pressed(grab.virtualKey, grab.modifiers);
            // Returning true consumes the press, so Qt does not handle it; a matching press is
            // consumed even when no callback is set.
            return true;
        }
    return false;
}

} // namespace korvane
