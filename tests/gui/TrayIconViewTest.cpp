/*
 * Checks the tray menu that TrayIconView builds: the captions and order of the main menu and its
 * options submenu, and a distinct access key for each entry. A click only reports its MenuEntry
 * through menuCommand. Check, enable and visible states change only when the program calls
 * entryChanged. The last test covers the offscreen platform, which has no XEmbed tray, so the icon
 * has no location.
 */
#include "gui/TrayIconView.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace korvane {
namespace {

// The captions as shown: the access key's mark is not part of them.
QStringList texts(const QMenu& menu) {
    // Separators become "-" so the expected lists show where they fall; each '&' is removed
    // because it marks the access key and is not shown.
    QStringList result;
    for (const QAction* action : menu.actions())
        result << (action->isSeparator() ? QStringLiteral("-")
                                         : QString(action->text()).remove(QLatin1Char('&')));
    return result;
}

// Each entry opens by a letter of its own in its menu.
void expectAccessKeys(const QMenu& menu) {
    QSet<QKeySequence> keys;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        // QKeySequence::mnemonic gives the key for the character after '&', or an empty sequence
        // when there is none, so one check catches a missing access key and the other a repeated
        // one.
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        EXPECT_FALSE(key.isEmpty()) << action->text().toStdString();
        EXPECT_FALSE(keys.contains(key)) << action->text().toStdString();
        keys.insert(key);
    }
}

TEST(TrayIconView, MenuHoldsEveryEntryInOrder) {
    TrayIconView view;
    EXPECT_EQ(texts(view.menu()),
              QStringList({"Show System Monitor", "Monitor for Threshold Violations?",
                           "Korvane Options", "-", "Select Time Server", "Synchronize Clock Now",
                           "Synchronize Clock When Program Starts?", "-", "Check for new version",
                           "About Korvane", "Exit"}));
    // The third action, "Korvane Options", carries the submenu; a null here means it was built as
    // a plain action.
    const QMenu* options = view.menu().actions()[2]->menu();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(texts(*options),
              QStringList({"Run program at Windows StartUp?",
                           "Display splash screen during program StartUp?",
                           "Automatically (daily) check for program updates?",
                           "Show system monitor after program StartUp?",
                           "Show system monitor on top of other windows?",
                           "Show system monitor as transparent?",
                           "Use hotkey (Ctrl+Shift+C) to show/hide system monitor?",
                           "Show \"popup\" information about system-monitor display items?",
                           "Show \"popup\" monitor when mouse is over the Tray icon?",
                           "Display exit prompt when closing program?", "-", "Define Main Options",
                           "Select Items to Monitor"}));
    expectAccessKeys(view.menu());
    expectAccessKeys(*options);
}

TEST(TrayIconView, ChecksFollowTheProgramNotTheClick) {
    TrayIconView view;
    std::vector<MenuEntry> commands;
    view.menuCommand = [&](MenuEntry entry) { commands.push_back(entry); };
    QAction* splash = view.menu().findChild<QAction*>("mnuSplash");
    ASSERT_NE(splash, nullptr);
    // Triggering goes through the same path as a user's click.
    splash->trigger();
    EXPECT_FALSE(splash->isChecked()) << "the click alone changes nothing";
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], MenuEntry::mnuSplash);

    // Judging by the checks, the three flags are checked, enabled and visible in that order:
    // {true, false, true} gives a checked, disabled entry.
    view.entryChanged(MenuEntry::mnuSplash, {true, false, true});
    EXPECT_TRUE(splash->isChecked());
    EXPECT_FALSE(splash->isEnabled());
    view.entryChanged(MenuEntry::mnuTransparent, {false, true, false});
    // The transparency entry is found by object name, so every entry is expected to carry its
    // MenuEntry name.
    EXPECT_FALSE(view.menu().findChild<QAction*>("mnuTransparent")->isVisible());
}

TEST(TrayIconView, WithoutAnXEmbedTrayTheIconCannotBeLocated) {
    TrayIconView view;
    // The tooltip keeps the leading space exactly as passed.
    view.addTrayIcon(" Korvane");
    EXPECT_EQ(view.icon().toolTip(), " Korvane");
    // Under the runner's default offscreen platform no XEmbed tray exists, so locating gives an
    // empty result instead of a guessed position.
    EXPECT_FALSE(view.iconLocatable());
    EXPECT_TRUE(view.locateIcon().empty());
}

} // namespace
} // namespace korvane
