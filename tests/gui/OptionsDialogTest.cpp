#include "gui/OptionsDialog.h"
#include "gui/QtTimeSyncHost.h"
#include "gui/StatBar.h"
#include "gui/Twips.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/MemorySettingsStore.h"
#include "platform/fake/VirtualScheduler.h"
#include "platform/qt/QtScheduler.h"
#include "support/FakeReadings.h"
#include "timesync/TimeSyncPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

namespace korvane {
namespace {

class SilentMessages : public MessageBoxes {
public:
    MessageAnswer messageBox(const std::string&, MessageStyle, const std::string&) override {
        return MessageAnswer::Cancel;
    }
};

class OptionsDialogTest : public testing::Test, protected test::FakeReadings {
protected:
    MemorySettingsStore store;
    Settings settings{store};
    VirtualScheduler scheduler;
    MenuEntries entries;
    SharedValues shared;
    std::unique_ptr<Timer> thresholdTimer = scheduler.createTimer();
    SilentMessages messages;
    MonitorWindowHandle monitor;
    AlertBalloonHandle alerts;
    SyncWindowHandle syncWindow;
    OptionsWindowHandle optionsWindow;
    DesktopServices desktop;
    TimeSync directory;
    FakeClipboard clipboard;
    SystemReadings system = readings(
        nullptr, VersionRecord{kPlatformNtFamily, 10, 0, 0, "Debian GNU/Linux 12", "6.1.0"}, 2);
    QPointer<OptionsDialog> dialog;

    void SetUp() override {
        shared.ntFamily = true;
        shared.memState = std::make_unique<CMemState>(memory);
        shared.transparentLevel = 75;
        shared.syncDays = 7;
        power.status.batteryFlag = battery_flag::kNoBattery;
        memory.wide = MemoryStatus{40, 1024ull << 20, 600ull << 20, 0, 0, 2048ull << 20, 0};
        directory.LoadServers("1;-1;Germany;;;ptbtime1.ptb.de\n");
        directory.SetChosenHost("ptbtime1.ptb.de");
        dialog = new OptionsDialog(
            OptionsContext{settings, dialogScheduler(), entries, shared, *thresholdTimer,
                           OptionsWindows{messages, monitor, alerts, syncWindow}, desktop, system,
                           directory},
            clipboard);
        dialog->show();
    }
    void TearDown() override { delete dialog.data(); }
    virtual Scheduler& dialogScheduler() { return scheduler; }
};

TEST_F(OptionsDialogTest, FourTabsWithTheirPages) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Korvane Options"));
    ASSERT_EQ(dialog->tabs().count(), 4);
    const QStringList captions{"Options", "Statistics", "System", "Time Sync"};
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ(dialog->tabs().tabText(tab), captions[tab]);
    EXPECT_EQ(dialog->generalCheck(3).text(),
              QStringLiteral("Display splash screen during program StartUp?"));
    EXPECT_EQ(dialog->itemCheck(0).text(), QStringLiteral("CPU activity:"));
    EXPECT_FALSE(dialog->itemCheck(3).isVisible());
    EXPECT_FALSE(dialog->applyButton().isEnabled());
    ASSERT_EQ(dialog->systemLabels().size(), 7u);
    EXPECT_EQ(dialog->systemLabels()[3].second->text(),
              QStringLiteral("Debian GNU/Linux 12\nKernel 6.1.0"));
    ASSERT_EQ(dialog->serverTree().topLevelItemCount(), 1);
    EXPECT_EQ(dialog->serverTree().currentItem()->text(0), QStringLiteral("ptbtime1.ptb.de"));
    EXPECT_EQ(dialog->serverNotes().rowCount(), 5);
}

TEST_F(OptionsDialogTest, TheThresholdHeadingStandsAboveLevelAboveTheFirstField) {
    dialog->options().SelectTab(1);
    QWidget* page = dialog->itemCheck(0).parentWidget();
    const auto heading = [page](const char* text) -> QLabel* {
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(text))
                return label;
        return nullptr;
    };
    QLabel* threshold = heading("Threshold");
    QLabel* level = heading("   Level   ");
    ASSERT_TRUE(threshold && level);
    EXPECT_TRUE(level->isVisible());
    EXPECT_EQ(level->x(), threshold->x());
    EXPECT_GE(level->y(), threshold->geometry().bottom());
    EXPECT_LE(level->geometry().bottom(), dialog->thresholdField(0).y());
    EXPECT_LE(heading(" Item ")->geometry().bottom(), dialog->itemCheck(0).y());
}

TEST_F(OptionsDialogTest, ACheckBoxEnablesApplyAndTheTabShowsLiveBars) {
    dialog->options().SelectTab(1);
    EXPECT_EQ(dialog->bar(1).value(), 40);
    QTest::mouseClick(&dialog->itemCheck(1), Qt::LeftButton);
    EXPECT_TRUE(dialog->itemCheck(1).isChecked());
    EXPECT_TRUE(dialog->applyButton().isEnabled());
}

TEST_F(OptionsDialogTest, UpAndDownKeysStepAThreshold) {
    dialog->options().SelectTab(1);
    NumberBoxWidget& field = dialog->thresholdField(0);
    field.box().setValue(37);
    const struct {
        Qt::Key key;
        const char* shown;
    } steps[] = {{Qt::Key_Up, "40"}, {Qt::Key_Up, "45"}, {Qt::Key_Down, "40"}};
    field.setFocus();
    for (const auto& step : steps) {
        QTest::keyClick(&field, step.key);
        EXPECT_EQ(field.box().value(), QString::fromUtf8(step.shown).toDouble()) << step.shown;
    }
}

// Faces differ between desktops: this caption measures 3 px more than its column on one
// at 96 DPI and fits on this machine's. Letter spacing widens it to the reported
// measure, so the test does not depend on the face installed here.
TEST_F(OptionsDialogTest, TheLongestItemCaptionFitsItsCheckBoxBeforeTheBar) {
    const QString caption = QStringLiteral("Battery status (unplugged):");
    const int column = twipsToPixelsX(2400, *dialog);
    QCheckBox& battery = dialog->itemCheck(6);
    for (const int over : {0, 3}) {
        QFont font = dialog->font();
        battery.setFont(font);
        dialog->setItemCaption(6, caption.toStdString());
        if (over) {
            const int extra = column + over - battery.sizeHint().width();
            font.setLetterSpacing(QFont::AbsoluteSpacing, double(extra) / caption.size());
            battery.setFont(font);
            dialog->setItemCaption(6, caption.toStdString());
            ASSERT_GT(battery.sizeHint().width(), column) << "the text was not widened";
        }
        EXPECT_GE(battery.width(), battery.sizeHint().width()) << "over " << over;
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            if (widget != &battery && widget->parentWidget() == battery.parentWidget() &&
                widget->isVisible() && widget->y() == battery.y()) {
                EXPECT_FALSE(widget->geometry().intersects(battery.geometry()))
                    << widget->metaObject()->className();
            }
        }
    }
}

TEST_F(OptionsDialogTest, EscapeClosesWithoutAsking) {
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(entries.enabled(MenuEntry::mnuOptions));
    EXPECT_FALSE(dialog->isVisible());
}

// The synchronisation window started by "Synchronize Now" opens just below the button,
// which waits disabled until the window is gone.
TEST_F(OptionsDialogTest, TheSyncWindowOpensBelowSynchronizeNowWhileTheButtonWaits) {
    dialog->options().SelectTab(3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QtTimeSyncHost host(entries, optionsWindow, [this] { return dialog.data(); });
    const auto layout = host.optionsDialog();
    ASSERT_TRUE(layout);
    const QPushButton& button = dialog->syncNowButton();
    const double buttonBottom =
        button.mapToGlobal(QPoint(0, button.height())).y() * twipsPerPixelY(*dialog);
    EXPECT_NEAR(DefaultTimeSyncPosition({1e6, 1e6}, layout).top, buttonBottom,
                twipsPerPixelY(*dialog));

    host.setSyncNowButtonEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    host.setSyncNowButtonEnabled(true);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(QtTimeSyncHost(entries, optionsWindow, [] { return nullptr; }).optionsDialog());
}

// The dialog on the real event loop, whose pending events the fields let run.
class OptionsDialogOnTheLoopTest : public OptionsDialogTest {
protected:
    QtScheduler loop;
    Scheduler& dialogScheduler() override { return loop; }

    QPushButton& button(const QString& text) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == text)
                return *button;
        throw std::logic_error("no button " + text.toStdString());
    }

    // A quick click: the press and the release both wait in the queue, as a display
    // server hands them over, before the program handles either.
    static void quickClick(QWidget& widget) {
        QWindow* window = widget.window()->windowHandle();
        const QPoint centre = widget.rect().center();
        const QPointF local = widget.mapTo(widget.window(), centre);
        const QPointF global = widget.mapToGlobal(centre);
        using Queue = QWindowSystemInterface;
        Queue::handleMouseEvent<Queue::AsynchronousDelivery>(
            window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        Queue::handleMouseEvent<Queue::AsynchronousDelivery>(
            window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        QApplication::processEvents();
    }

    void typeThreshold(int row, const char* typed) {
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        dialog->tabs().setCurrentIndex(1);
        QTest::mouseClick(&dialog->itemCheck(row), Qt::LeftButton);
        QLineEdit& field = dialog->thresholdField(row);
        QTest::mouseClick(&field, Qt::LeftButton);
        ASSERT_TRUE(field.hasFocus());
        QTest::keyClicks(&field, typed);
    }
};

// The click that takes the focus from a field being edited ends the editing and acts.
TEST_F(OptionsDialogOnTheLoopTest, TheFirstClickAfterTypingAThresholdActs) {
    typeThreshold(1, "7");
    quickClick(button(QStringLiteral("&Apply")));
    EXPECT_EQ(shared.levels[1], 7);
    EXPECT_FALSE(dialog->applyButton().isEnabled());
    EXPECT_EQ(dialog->thresholdField(1).text(), QStringLiteral("7%"));

    typeThreshold(2, "9");
    quickClick(button(QStringLiteral("&OK")));
    EXPECT_EQ(shared.levels[2], 9);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
}

} // namespace
} // namespace korvane
