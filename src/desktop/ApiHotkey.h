#pragma once
// One system-wide hotkey: its modifiers and key, registered under an atom named after
// them.

#include "desktop/GlobalAtoms.h"
#include "platform/GlobalHotkeys.h"

#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

class ApiHotkey {
public:
    ApiHotkey(GlobalHotkeys& hotkeys, GlobalAtoms& atoms) : hotkeys_(hotkeys), atoms_(atoms) {}
    ~ApiHotkey() { Unregister(); }
    ApiHotkey(const ApiHotkey&) = delete;
    ApiHotkey& operator=(const ApiHotkey&) = delete;

    bool AltKey() const { return Modifier & kModAlt; }
    bool ControlKey() const { return Modifier & kModControl; }
    bool ShiftKey() const { return Modifier & kModShift; }
    bool WinKey() const { return Modifier & kModWin; }
    void setAltKey(bool on) { setBit(kModAlt, on); }
    void setControlKey(bool on) { setBit(kModControl, on); }
    void setShiftKey(bool on) { setBit(kModShift, on); }
    void setWinKey(bool on) { setBit(kModWin, on); }

    std::uint16_t hAtom() const { return atom_; }
    bool hKey() const { return registered_; }
    std::string UniqueKey() const;
    // "WIN+", "SHIFT+", "CONTROL+", "ALT+" for the modifiers held, then the key code
    // in three digits: SHIFT+CONTROL+067 for Ctrl+Shift+C.
    std::string UniqueAtomName() const;

    // Takes a fresh atom and registers the key under it; a refusal goes to `failed`.
    void Register();
    // Gives the key and the atom back; the atom's number is kept.
    void Unregister();
    bool MatchedKey(const ApiHotkey& other) const;
    // The inverse of the atom name.
    void ReadFromAtom(std::uint16_t atom);

    unsigned Modifier = 0;
    unsigned VKey = 0;
    std::uint32_t hWnd = 0;
    // Set by the owner: the source and the reason of a refused registration.
    std::function<void(const std::string&, const std::string&)> failed;

private:
    void setBit(unsigned bit, bool on) { Modifier = on ? Modifier | bit : Modifier & ~bit; }

    GlobalHotkeys& hotkeys_;
    GlobalAtoms& atoms_;
    std::uint16_t atom_ = 0;
    bool atomHeld_ = false;
    bool registered_ = false;
};

} // namespace korvane
