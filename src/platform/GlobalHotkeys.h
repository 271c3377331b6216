#pragma once
// System-wide hotkeys: a key with modifiers, registered under an identifier and
// reported on the user-interface thread whoever has the focus.

#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

// Modifier bits of a hotkey.
inline constexpr unsigned kModAlt = 1, kModControl = 2, kModShift = 4, kModWin = 8;

class GlobalHotkeys {
public:
    virtual ~GlobalHotkeys() = default;
    // The window that receives the presses; 0 where there is none.
    virtual std::uint32_t window() const = 0;
    // `virtualKey` is a Windows virtual-key code ('A' to 'Z', '0' to '9', 112 for F1 ...).
    // Returns "" on success, else why the key could not be had.
    virtual std::string registerHotkey(int id, unsigned modifiers, unsigned virtualKey) = 0;
    virtual void unregisterHotkey(int id) = 0;

    // Set by the owner: a registered key was pressed (virtual key, modifier bits).
    std::function<void(unsigned, unsigned)> pressed;
};

} // namespace korvane
