/*
 * Tests the program's autostart entry. It checks how execArgument quotes the program path into an
 * Exec value and how entrySwitchedOff decides that an entry is off. It also checks how
 * StartupShortcut creates, detects and removes its entry inside a FakeAutostartFolders. The
 * fixture tests share one fake: a user map from file names to texts, a set of system-wide names
 * and a writable switch, which each test sets before calling the shortcut.
 */
#include "desktop/StartupShortcut.h"
#include "platform/fake/FakeAutostartFolders.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Each path is expected wrapped in double quotes. A dollar sign, double quote or backtick gets two
// backslashes before it, a backslash becomes four and a percent sign is doubled. A space needs
// only the quotes; for example "/opt/$HOME/korvane" becomes "/opt/\\$HOME/korvane" inside quotes.
TEST(StartupShortcutTest, ExecQuotesAndEscapesThePath) {
    struct Case {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/usr/bin/korvane", R"("/usr/bin/korvane")"},
        {"/home/ann/my apps/korvane", R"("/home/ann/my apps/korvane")"},
        {"/opt/$HOME/korvane", R"("/opt/\\$HOME/korvane")"},
        {"/opt/a\"b`c/korvane", R"("/opt/a\\"b\\`c/korvane")"},
        {"/opt/back\\slash/korvane", R"("/opt/back\\\\slash/korvane")"},
        {"/opt/100%/korvane", R"("/opt/100%%/korvane")"},
    };
    // Streaming the path after a failure names the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(execArgument(c.path), c.exec) << c.path;
}

// Either Hidden=true or X-GNOME-Autostart-enabled=false switches an entry off, and spaces around
// '=' are allowed. Keys count only in the [Desktop Entry] group, so the last case's Hidden=true,
// which sits in an action group, leaves the entry on.
TEST(StartupShortcutTest, SwitchedOffEntries) {
    struct Case {
        const char* text;
        bool off;
    };
    const Case cases[] = {
        {"[Desktop Entry]\nExec=korvane\n", false},
        {"[Desktop Entry]\nHidden=true\n", true},
        {"[Desktop Entry]\nHidden = true\n", true},
        {"[Desktop Entry]\nHidden=false\n", false},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", true},
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=true\n", false},
        {"[Desktop Entry]\nExec=x\n[Desktop Action stop]\nHidden=true\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entrySwitchedOff(c.text), c.off) << c.text;
}

class StartupShortcutFolders : public testing::Test {
protected:
    FakeAutostartFolders folders;
    // The path holds a space and a dollar sign, so the tests below see both the escaped Exec form
    // and the raw form in messages.
    StartupShortcut shortcut{folders, "/home/ann/my $apps/korvane"};
};

TEST_F(StartupShortcutFolders, CreateWritesTheEntryThatStartsTheCommand) {
    EXPECT_FALSE(shortcut.exists());
    // An empty string from create means success; a failure returns a message instead.
    EXPECT_EQ(shortcut.create(), "");
    EXPECT_TRUE(shortcut.exists());
    const std::string entry = folders.user.at("korvane.desktop");
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\nName=Korvane\n"));
    // As in execArgument, the space stays inside the quotes and the dollar sign gets two
    // backslashes.
    EXPECT_NE(entry.find("\nExec=\"/home/ann/my \\\\$apps/korvane\"\n"), std::string::npos);
}

TEST_F(StartupShortcutFolders, RemoveDeletesTheEntry) {
    shortcut.create();
    shortcut.remove();
    EXPECT_FALSE(shortcut.exists());
    // With no system-wide entry, remove deletes the user file outright, leaving the user map
    // empty.
    EXPECT_TRUE(folders.user.empty());
}

// A user file that is switched off counts as not existing, and create overwrites it with an
// enabled entry.
TEST_F(StartupShortcutFolders, AHiddenEntryReadsAsOffAndCreateReplacesIt) {
    folders.user["korvane.desktop"] = "[Desktop Entry]\nType=Application\nHidden=true\n";
    EXPECT_FALSE(shortcut.exists());
    shortcut.create();
    EXPECT_TRUE(shortcut.exists());
}

// A system-wide entry of the same name would still start the program, so remove must leave a user
// file that switches it off rather than delete it.
TEST_F(StartupShortcutFolders, RemoveHidesASystemWideEntry) {
    folders.system.insert("korvane.desktop");
    shortcut.create();
    shortcut.remove();
    EXPECT_FALSE(shortcut.exists());
    ASSERT_TRUE(folders.user.count("korvane.desktop"));
    EXPECT_TRUE(entrySwitchedOff(folders.user.at("korvane.desktop")));
}

TEST_F(StartupShortcutFolders, AFailedWriteNamesTheProgram) {
    folders.writable = false;
    // The message shows the path as given, not in its escaped Exec form.
    EXPECT_EQ(shortcut.create(), "Unable to create shortcut for /home/ann/my $apps/korvane.");
    EXPECT_FALSE(shortcut.exists());
}

TEST_F(StartupShortcutFolders, AFailedRemovalNamesTheProgramAndTheEntryStaysOn) {
    // In both rounds, a removal that cannot write must leave the shortcut reading as on. Writable
    // is reset to true each round so that create succeeds first.
    for (const bool systemWide : {false, true}) {
        folders.system.clear();
        if (systemWide)
            folders.system.insert("korvane.desktop");
        folders.writable = true;
        shortcut.create();
        folders.writable = false;
        EXPECT_EQ(shortcut.remove(), "Unable to remove shortcut for /home/ann/my $apps/korvane.");
        EXPECT_TRUE(shortcut.exists());
    }
}

} // namespace
} // namespace korvane
