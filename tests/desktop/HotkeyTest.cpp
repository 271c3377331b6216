/*
 * Checks the global hotkey wrappers against fake registration and atom tables. ApiHotkey names its
 * combination by modifiers and a three-digit key code, stores the name as an atom, registers the
 * key, and can rebuild the combination from the atom alone. VBHotKey sits on top of it: it keeps
 * the key registered only while enabled and re-registers after a change. It raises HotkeyPressed
 * only for its exact combination and reports a refused registration through Error once. StopHotkey
 * ends all of this for good.
 */
#include "desktop/VBHotKey.h"
#include "platform/fake/FakeGlobalHotkeys.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr unsigned kCtrlShift = kModControl | kModShift;

// Modifiers are always listed as WIN, SHIFT, CONTROL, ALT whatever the order of their bits, and
// the key is zero-padded to three digits: key 9 gives "009".
TEST(ApiHotkeyTest, AtomNamesListTheModifiersThenThreeDigits) {
    struct Case {
        unsigned modifiers;
        unsigned key;
        const char* name;
    };
    const Case cases[] = {
        {kCtrlShift, 67, "SHIFT+CONTROL+067"},
        {kModAlt, 112, "ALT+112"},
        {kModWin | kModShift, 65, "WIN+SHIFT+065"},
        {kModWin | kModShift | kModControl | kModAlt, 9, "WIN+SHIFT+CONTROL+ALT+009"},
    };
    FakeGlobalHotkeys hotkeys;
    GlobalAtoms atoms;
    for (const Case& c : cases) {
        ApiHotkey hotkey(hotkeys, atoms);
        hotkey.Modifier = c.modifiers;
        hotkey.VKey = c.key;
        EXPECT_EQ(hotkey.UniqueAtomName(), c.name);

        hotkey.Register();
        // A fresh hotkey given only the atom recovers the same modifiers and key, so the atom name
        // alone carries the combination.
        ApiHotkey read(hotkeys, atoms);
        read.ReadFromAtom(hotkey.hAtom());
        EXPECT_EQ(read.Modifier, c.modifiers) << c.name;
        EXPECT_EQ(read.VKey, c.key) << c.name;
    }
}

TEST(ApiHotkeyTest, UniqueKeyNamesTheWindow) {
    FakeGlobalHotkeys hotkeys;
    GlobalAtoms atoms;
    ApiHotkey hotkey(hotkeys, atoms);
    hotkey.hWnd = 1234;
    EXPECT_EQ(hotkey.UniqueKey(), "hwnd:1234");
}

// Matching needs identical modifiers: an extra ALT or WIN, or a missing SHIFT, fails as surely as
// a different key.
TEST(ApiHotkeyTest, MatchingNeedsEveryModifierAndTheKey) {
    struct Case {
        unsigned modifiers;
        unsigned key;
        bool matches;
    };
    const Case cases[] = {
        {kCtrlShift, 67, true},   {kCtrlShift | kModAlt, 67, false},
        {kModControl, 67, false}, {kCtrlShift | kModWin, 67, false},
        {kCtrlShift, 68, false},
    };
    FakeGlobalHotkeys hotkeys;
    GlobalAtoms atoms;
    ApiHotkey own(hotkeys, atoms);
    own.Modifier = kCtrlShift;
    own.VKey = 67;
    for (const Case& c : cases) {
        ApiHotkey other(hotkeys, atoms);
        other.Modifier = c.modifiers;
        other.VKey = c.key;
        EXPECT_EQ(own.MatchedKey(other), c.matches) << c.modifiers << " " << c.key;
    }
}

// Unregister frees the registration and the atom's name, but hAtom() still returns the old number
// afterwards.
TEST(ApiHotkeyTest, UnregisterGivesTheKeyAndTheAtomBackButKeepsTheNumber) {
    FakeGlobalHotkeys hotkeys;
    GlobalAtoms atoms;
    ApiHotkey hotkey(hotkeys, atoms);
    hotkey.Modifier = kCtrlShift;
    hotkey.VKey = 67;
    hotkey.Register();
    const std::uint16_t atom = hotkey.hAtom();
    EXPECT_NE(atom, 0);
    EXPECT_TRUE(hotkey.hKey());
    EXPECT_EQ(atoms.name(atom), "SHIFT+CONTROL+067");
    hotkey.Unregister();
    EXPECT_TRUE(hotkeys.registered.empty());
    EXPECT_EQ(atoms.name(atom), "");
    EXPECT_EQ(hotkey.hAtom(), atom);
}

// The hotkey is built with kMonitorHotkey, which later tests show loads as SHIFT+CONTROL with key
// 67, disabled. Presses are counted and errors gathered as "source: text".
class VBHotKeyTest : public testing::Test {
protected:
    FakeGlobalHotkeys hotkeys;
    GlobalAtoms atoms;
    VBHotKey hotkey{hotkeys, atoms, kMonitorHotkey};
    int presses = 0;
    std::vector<std::string> errors;

    void SetUp() override {
        hotkey.HotkeyPressed = [this] { ++presses; };
        hotkey.Error = [this](const std::string& source, const std::string& text) {
            errors.push_back(source + ": " + text);
        };
    }
};

// Without a preset the hotkey is WIN with key 65 and starts enabled, so load registers it at once.
// Its window number is 1234.
TEST_F(VBHotKeyTest, ANewHotkeyIsWinAEnabled) {
    VBHotKey plain(hotkeys, atoms);
    EXPECT_TRUE(plain.keys().WinKey);
    EXPECT_EQ(plain.keys().VKey, 65u);
    EXPECT_TRUE(plain.Enabled());
    plain.load();
    EXPECT_EQ(atoms.name(plain.hAtom()), "WIN+065");
    EXPECT_EQ(plain.UniqueKey(), "hwnd:1234");
}

// A disabled hotkey registers nothing on load and presses are not delivered. Once enabled, only
// the exact combination counts, and enabling twice registers once.
TEST_F(VBHotKeyTest, TheKeyIsHeldOnlyWhileEnabled) {
    hotkey.load();
    EXPECT_TRUE(hotkeys.registered.empty());
    hotkeys.press(kCtrlShift, 67);
    EXPECT_EQ(presses, 0);

    hotkey.setEnabled(true);
    ASSERT_EQ(hotkeys.registered.size(), 1u);
    EXPECT_EQ(atoms.name(hotkeys.registered.begin()->first), "SHIFT+CONTROL+067");
    hotkeys.press(kCtrlShift, 67);
    hotkeys.press(kCtrlShift | kModAlt, 67);
    EXPECT_EQ(presses, 1);

    hotkey.setEnabled(true); // no change: not registered twice
    EXPECT_EQ(hotkeys.registrations, 1);
    hotkey.setEnabled(false);
    EXPECT_TRUE(hotkeys.registered.empty());
    hotkeys.press(kCtrlShift, 67);
    EXPECT_EQ(presses, 1);
}

TEST_F(VBHotKeyTest, OnlyItsOwnCombinationRaisesThePress) {
    hotkey.load();
    // RaiseKeyPressEvent takes the key first and the modifiers second. It filters by exact match
    // even though this hotkey was never enabled.
    hotkey.RaiseKeyPressEvent(67, kCtrlShift);
    hotkey.RaiseKeyPressEvent(67, kCtrlShift | kModAlt);
    hotkey.RaiseKeyPressEvent(65, kCtrlShift);
    EXPECT_EQ(presses, 1);
}

TEST_F(VBHotKeyTest, ChangingAKeyReregistersOnlyAnEnabledHotkey) {
    hotkey.load();
    // Changing the key while disabled registers nothing. After enabling, setAltKey re-registers
    // the new combination and renames the atom to match.
    hotkey.setVKey(68);
    EXPECT_TRUE(hotkeys.registered.empty());
    hotkey.setEnabled(true);
    hotkey.setAltKey(true);
    ASSERT_EQ(hotkeys.registered.size(), 1u);
    EXPECT_EQ(hotkeys.registered.begin()->second,
              FakeGlobalHotkeys::Combination(kCtrlShift | kModAlt, 68u));
    EXPECT_EQ(atoms.name(hotkey.hAtom()), "SHIFT+CONTROL+ALT+068");
}

TEST_F(VBHotKeyTest, ARefusedKeyRaisesTheErrorAndIsNotHeld) {
    // The fake refuses this combination. Registration then leaves hKey() false and raises one
    // Error whose source is "ApiHotkey:Register".
    hotkeys.heldElsewhere.insert({kCtrlShift, 67});
    hotkey.load();
    hotkey.setEnabled(true);
    EXPECT_FALSE(hotkey.hKey());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "ApiHotkey:Register: the key is held by another program");
}

TEST_F(VBHotKeyTest, ARefusalIsRaisedOnceHoweverOftenItIsTried) {
    hotkeys.heldElsewhere.insert({kCtrlShift, 67});
    hotkey.load();
    // Three disable/enable cycles retry the registration but still produce only the first error.
    for (int attempt = 0; attempt < 3; ++attempt) {
        hotkey.setEnabled(false);
        hotkey.setEnabled(true);
    }
    EXPECT_FALSE(hotkey.hKey());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(VBHotKeyTest, StopReleasesTheKeyAndEndsThePresses) {
    hotkey.load();
    hotkey.setEnabled(true);
    // StopHotkey releases the key and stops the fake's press delivery. A second call does nothing,
    // and enabling afterwards no longer registers.
    hotkey.StopHotkey();
    EXPECT_TRUE(hotkeys.registered.empty());
    EXPECT_FALSE(hotkeys.pressed);
    hotkey.StopHotkey(); // harmless the second time
    hotkey.setEnabled(false);
    hotkey.setEnabled(true);
    EXPECT_TRUE(hotkeys.registered.empty());
}

} // namespace
} // namespace korvane
