/*
 * Drives a synchronisation window over a virtual scheduler and fake clock, resolver, network and
 * clock setter. While the window is open it holds the sync menu entry disabled. Its first
 * activation starts a run whose first log line reports the connection. Escape then closes it, it
 * deletes itself, the entry comes back and its position reaches the settings store.
 */
#include "gui/TimeSyncWindow.h"
#include "core/SettingKeys.h"
#include "gui/QtTimeSyncHost.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeClockSetter.h"
#include "platform/fake/FakeNameResolver.h"
#include "platform/fake/FakeUdpNetwork.h"
#include "platform/fake/MemorySettingsStore.h"

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(TimeSyncWindow, ShowsTheRunAndClosesOnEscape) {
    VirtualScheduler scheduler;
    FakeClock clock(scheduler, makeDate(2026, 12, 13, 9, 0, 0));
    MemorySettingsStore store;
    Settings settings(store);
    TimeSync directory;
    directory.LoadServers();
    directory.SetChosenHost("unknown.invalid");
    FakeNameResolver resolver(scheduler);
    FakeUdpNetwork network(scheduler);
    FakeClockSetter clockSetter(scheduler);
    MenuEntries entries;
    OptionsWindowHandle optionsWindow;
    QtTimeSyncHost host(entries, optionsWindow, [] { return nullptr; });

    // A QPointer becomes null when its object is deleted, so the check after Escape can see the
    // self-deletion without touching a dangling pointer.
    QPointer<TimeSyncWindow> window =
        new TimeSyncWindow(host,
                           {scheduler, clock, settings, directory, resolver, network, clockSetter,
                            [] { return std::uint64_t{42}; }, nullptr},
                           kQueryRunFlags);
    // The window takes the sync entry as soon as it is constructed, before it is shown.
    EXPECT_FALSE(entries.enabled(MenuEntry::mnuSync)) << "one window at a time";
    EXPECT_EQ(window->log().headerItem()->text(0), "Event Log");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents(); // the first activation starts the run
    // Advancing virtual time runs the fakes' scheduled work at once, with no real waiting, so the
    // run can write its first log line.
    scheduler.advance(100);
    ASSERT_GE(window->log().topLevelItemCount(), 1);
    EXPECT_TRUE(window->log().topLevelItem(0)->text(0).startsWith("Connecting to:"));

    QTest::keyRelease(window, Qt::Key_Escape);
    QApplication::processEvents();
    // Deferred deletions are not delivered by processEvents here, so they are sent explicitly
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the window deletes itself when closed";
    EXPECT_TRUE(entries.enabled(MenuEntry::mnuSync));
    // Closing stores where the window stood; only the presence of SyncLeft is checked, not its
    // value.
    EXPECT_TRUE(store.read(kApplicationName, kSettingsSection, "SyncLeft").has_value());
}

} // namespace
} // namespace korvane
