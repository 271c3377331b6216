/*
 * Wraps an ApiHotkey with stored key properties: load binds it to the hotkey window and the shared
 * pressed callback, the setters copy changed keys into it and re-register while enabled, and
 * StopHotkey unregisters and frees it so every later call finds api_ null. Key presses are matched
 * against the current keys before HotkeyPressed runs.
 */
#include "desktop/VBHotKey.h"

namespace korvane {

VBHotKey::VBHotKey(GlobalHotkeys& hotkeys, GlobalAtoms& atoms, HotkeyKeys keys)
    : hotkeys_(hotkeys), atoms_(atoms), keys_(keys),
      api_(std::make_unique<ApiHotkey>(hotkeys, atoms)) {
    api_->failed = [this](const std::string& source, const std::string& description) {
        // A refusal that repeats the last one is dropped, so Error is raised once for each
        // distinct reason in a row.
        if (description == lastRefusal_)
            return;
        lastRefusal_ = description;
        RaiseError(source, description);
    };
}

void VBHotKey::copyKeys() {
    api_->setAltKey(keys_.AltKey);
    api_->setShiftKey(keys_.ShiftKey);
    api_->setControlKey(keys_.CtrlKey);
    api_->setWinKey(keys_.WinKey);
    api_->VKey = keys_.VKey;
}

void VBHotKey::load() {
    if (loaded_ || !api_)
        return;
    loaded_ = true;
    api_->hWnd = hotkeys_.window();
    copyKeys();
    // Assigning replaces any pressed callback set before; StopHotkey sets it back to null.
    hotkeys_.pressed = [this](unsigned keyCode, unsigned modifiers) {
        RaiseKeyPressEvent(keyCode, modifiers);
    };
    if (keys_.Enabled)
        api_->Register();
}

void VBHotKey::StopHotkey() {
    if (!loaded_)
        return;
    hotkeys_.pressed = nullptr;
    if (api_) {
        api_->Unregister();
        api_.reset();
    }
}

void VBHotKey::setEnabled(bool enabled) {
    if (enabled == keys_.Enabled)
        return;
    keys_.Enabled = enabled;
    if (!loaded_ || !api_)
        return;
    if (enabled)
        api_->Register();
    else
        api_->Unregister();
}

// An enabled hotkey gives its key back and takes the new combination.
void VBHotKey::changeKey(const std::function<void()>& store) {
    store();
    // Before load or after StopHotkey only keys_ changes; load copies it into the ApiHotkey later.
    if (!loaded_ || !api_)
        return;
    if (keys_.Enabled)
        api_->Unregister();
    copyKeys();
    if (keys_.Enabled)
        api_->Register();
}

void VBHotKey::setAltKey(bool on) {
    changeKey([&] { keys_.AltKey = on; });
}
void VBHotKey::setShiftKey(bool on) {
    changeKey([&] { keys_.ShiftKey = on; });
}
void VBHotKey::setCtrlKey(bool on) {
    changeKey([&] { keys_.CtrlKey = on; });
}
void VBHotKey::setWinKey(bool on) {
    changeKey([&] { keys_.WinKey = on; });
}
void VBHotKey::setVKey(unsigned key) {
    changeKey([&] { keys_.VKey = key; });
}

void VBHotKey::RaiseKeyPressEvent(unsigned keyCode, unsigned modifiers) {
    if (!api_)
        return;
    // This temporary only carries the pressed bits for MatchedKey; it never takes an atom, so its
    // destructor's Unregister returns at once.
    ApiHotkey pressed(hotkeys_, atoms_);
    pressed.Modifier = modifiers;
    pressed.VKey = keyCode;
    if (api_->MatchedKey(pressed) && HotkeyPressed)
        HotkeyPressed();
}

void VBHotKey::RaiseError(const std::string& source, const std::string& description) {
    if (Error)
        Error(source, description);
}

} // namespace korvane
