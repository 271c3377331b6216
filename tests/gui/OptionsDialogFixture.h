/*
 * Builds an OptionsDialog over an in-memory settings store, a virtual scheduler and fake readings,
 * then deletes it after each test. Every collaborator is declared ahead of the members that take
 * it by reference. SetUp fills the shared values and the readings before constructing the dialog,
 * so the dialog starts from them. The on-the-loop variant changes only the scheduler handed to the
 * dialog, through the virtual dialogScheduler(). It also adds helpers that find a button by
 * caption, click the way a display server delivers clicks, and type into a threshold field.
 */
#pragma once
// The options dialog as the widget tests build it: a machine without a battery, one
// time server, the fakes for the settings and the other windows; and the same dialog
// on the real event loop, whose pending events the fields let run.

#include "gui/OptionsDialog.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/MemorySettingsStore.h"
#include "platform/fake/VirtualScheduler.h"
#include "platform/qt/QtScheduler.h"
#include "state/OptionsWindowHandle.h"
#include "support/FakeReadings.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>
#include <stdexcept>

namespace korvane::test {

class SilentMessages : public MessageBoxes {
public:
    // Returns Cancel without showing anything, whatever the message or style.
    MessageAnswer messageBox(const std::string&, MessageStyle, const std::string&) override {
        return MessageAnswer::Cancel;
    }
};

class OptionsDialogTest : public testing::Test, protected FakeReadings {
protected:
    MemorySettingsStore store;
    Settings settings{store};
    VirtualScheduler scheduler;
    MenuEntries entries;
    SharedValues shared;
    SilentMessages messages;
    MonitorWindowHandle monitor;
    AlertBalloonHandle alerts;
    ThresholdMonitoring monitoring{scheduler, entries, alerts};
    SyncWindowHandle syncWindow;
    OptionsWindowHandle optionsWindow;
    DesktopServices desktop;
    TimeSync directory;
    FakeClipboard clipboard;
    SystemReadings system = readings(
        nullptr, VersionRecord{kPlatformNtFamily, 10, 0, 0, "Debian GNU/Linux 12", "6.1.0"}, 2);
    // A QPointer clears itself if the dialog deletes itself. TearDown's delete then gets null, and
    // deleting null does nothing.
    QPointer<OptionsDialog> dialog;

    void SetUp() override {
        shared.ntFamily = true;
        shared.memState = std::make_unique<CMemState>(memory);
        shared.transparentLevel = 75;
        shared.syncDays = 7;
        // With no battery, row 6 of the statistics page is disabled, as the keys tests check.
        power.status.batteryFlag = battery_flag::kNoBattery;
        // 1024ull << 20 is 1 GiB in bytes and 600ull << 20 is 600 MiB. The leading 40 matches the
        // 40 that the statistics bar and the tray popup tests expect.
        memory.wide = MemoryStatus{40, 1024ull << 20, 600ull << 20, 0, 0, 2048ull << 20, 0};
        directory.LoadServers("1;-1;Germany;;;ptbtime1.ptb.de\n");
        // Makes this host the current item of the server tree, as the dialog test checks.
        directory.SetChosenHost("ptbtime1.ptb.de");
        // dialogScheduler() is virtual, and SetUp runs after construction, so the subclass
        // override is called here. The on-the-loop dialog therefore gets the QtScheduler.
        dialog = new OptionsDialog(OptionsContext{settings, dialogScheduler(), entries, shared,
                                                  monitoring,
                                                  OptionsWindows{messages, monitor, syncWindow},
                                                  desktop, system, directory},
                                   clipboard);
        dialog->show();
    }
    void TearDown() override { delete dialog.data(); }
    virtual Scheduler& dialogScheduler() { return scheduler; }
};

class OptionsDialogOnTheLoopTest : public OptionsDialogTest {
protected:
    QtScheduler loop;
    Scheduler& dialogScheduler() override { return loop; }

    // The caption must match exactly, mnemonic ampersand included, as in "&Apply". The logic_error
    // escapes the test, and gtest reports it as a failure.
    QPushButton& button(const QString& text) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == text)
                return *button;
        throw std::logic_error("no button " + text.toStdString());
    }

    // A quick click: the press and the release both wait in the queue, as a display
    // server hands them over, before the program handles either.
    static void quickClick(QWidget& widget) {
        // Mouse events enter through the top-level window's QWindow. They carry the position local
        // to that window and the global one.
        QWindow* window = widget.window()->windowHandle();
        const QPoint centre = widget.rect().center();
        const QPointF local = widget.mapTo(widget.window(), centre);
        const QPointF global = widget.mapToGlobal(centre);
        using Queue = QWindowSystemInterface;
        // AsynchronousDelivery only queues each event. The single processEvents below then handles
        // the press and the release together, so the field's focus-out and the click happen in one
        // pass.
        Queue::handleMouseEvent<Queue::AsynchronousDelivery>(
            window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        // On a release, no buttons are held and the changed button is the left one.
        Queue::handleMouseEvent<Queue::AsynchronousDelivery>(
            window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        QApplication::processEvents();
    }

    void typeThreshold(int row, const char* typed) {
        // Clicking a field gives it focus only in the active window, so the dialog is activated
        // first.
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        dialog->tabs().setCurrentIndex(1);
        // The row's check box is clicked before its field. The ASSERT below stops the typing if
        // the click left the field without focus.
        QTest::mouseClick(&dialog->itemCheck(row), Qt::LeftButton);
        QLineEdit& field = dialog->thresholdField(row);
        QTest::mouseClick(&field, Qt::LeftButton);
        ASSERT_TRUE(field.hasFocus());
        QTest::keyClicks(&field, typed);
    }
};

} // namespace korvane::test
