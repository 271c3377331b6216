/*
 * Registers one global hotkey under an atom whose name spells its modifiers and key code, and
 * reads those back from such a name. Register and Unregister keep atomHeld_ and registered_ in
 * step, so the atom taken by add is removed once and only a key that was accepted is unregistered.
 */
#include "desktop/ApiHotkey.h"

#include <cstdio>

namespace korvane {

std::string ApiHotkey::UniqueKey() const {
    return "hwnd:" + std::to_string(hWnd);
}

std::string ApiHotkey::UniqueAtomName() const {
    std::string name;
    if (WinKey())
        name += "WIN+";
    if (ShiftKey())
        name += "SHIFT+";
    if (ControlKey())
        name += "CONTROL+";
    if (AltKey())
        name += "ALT+";
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03u", VKey);
    return name + digits;
}

void ApiHotkey::Register() {
    // Calling Register again first drops the atom taken last time, so repeated calls hold a single
    // reference.
    if (atomHeld_)
        atoms_.remove(atom_);
    atom_ = atoms_.add(UniqueAtomName());
    atomHeld_ = true;
    const std::string refusal = hotkeys_.registerHotkey(atom_, Modifier, VKey);
    // An empty refusal text means the key was accepted.
    registered_ = refusal.empty();
    if (!registered_ && failed)
        failed("ApiHotkey:Register", refusal);
}

void ApiHotkey::Unregister() {
    if (!atomHeld_)
        return;
    if (registered_)
        hotkeys_.unregisterHotkey(atom_);
    registered_ = false;
    atoms_.remove(atom_);
    atomHeld_ = false;
}

bool ApiHotkey::MatchedKey(const ApiHotkey& other) const {
    return ControlKey() == other.ControlKey() && AltKey() == other.AltKey() &&
           ShiftKey() == other.ShiftKey() && VKey == other.VKey && WinKey() == other.WinKey();
}

void ApiHotkey::ReadFromAtom(std::uint16_t atom) {
    // An unknown atom gives an empty name, which sets no modifier and leaves VKey as it is.
    const std::string name = atoms_.name(atom).substr(0, 255);
    const auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    if (has("WIN+"))
        setWinKey(true);
    if (has("SHIFT+"))
        setShiftKey(true);
    if (has("CONTROL+"))
        setControlKey(true);
    if (has("ALT+"))
        setAltKey(true);
    if (name.size() < 3)
        return;
    const std::string digits = name.substr(name.size() - 3);
    if (digits.find_first_not_of("0123456789") == std::string::npos)
        VKey = static_cast<unsigned>(std::stoul(digits));
}

} // namespace korvane
