#pragma once
// The hotkey a window carries: its keys as properties, registered while it is enabled,
// raising HotkeyPressed when its own key combination arrives.

#include "desktop/ApiHotkey.h"

#include <functional>
#include <memory>
#include <string>

namespace korvane {

struct HotkeyKeys {
    bool AltKey = false;
    bool ShiftKey = false;
    bool CtrlKey = false;
    bool WinKey = true;
    unsigned VKey = 65;
    bool Enabled = true;
};

// Ctrl+Shift+C, switched on by the tray option.
inline constexpr HotkeyKeys kMonitorHotkey{false, true, true, false, 67, false};

class VBHotKey {
public:
    VBHotKey(GlobalHotkeys& hotkeys, GlobalAtoms& atoms, HotkeyKeys keys = {});
    ~VBHotKey() { StopHotkey(); }
    VBHotKey(const VBHotKey&) = delete;
    VBHotKey& operator=(const VBHotKey&) = delete;

    // Takes the receiving window and starts listening; the key is registered only while
    // the hotkey is enabled, so that a switched-off hotkey leaves the key to other programs.
    void load();
    // Releases the key; the hotkey stays dead afterwards.
    void StopHotkey();

    bool Enabled() const { return keys_.Enabled; }
    void setEnabled(bool enabled);
    void setAltKey(bool on);
    void setShiftKey(bool on);
    void setCtrlKey(bool on);
    void setWinKey(bool on);
    void setVKey(unsigned key);
    const HotkeyKeys& keys() const { return keys_; }

    std::uint16_t hAtom() const { return api_ ? api_->hAtom() : 0; }
    bool hKey() const { return api_ && api_->hKey(); }
    std::string UniqueKey() const { return api_ ? api_->UniqueKey() : std::string(); }

    // Raises HotkeyPressed when the key and modifier bits are this hotkey's.
    void RaiseKeyPressEvent(unsigned keyCode, unsigned modifiers);
    void RaiseError(const std::string& source, const std::string& description);

    std::function<void()> HotkeyPressed;
    std::function<void(const std::string&, const std::string&)> Error;

private:
    void copyKeys();
    void changeKey(const std::function<void()>& store);

    GlobalHotkeys& hotkeys_;
    GlobalAtoms& atoms_;
    HotkeyKeys keys_;
    std::unique_ptr<ApiHotkey> api_;
    bool loaded_ = false;
    std::string lastRefusal_; // raised once: every later attempt would say the same
};

} // namespace korvane
