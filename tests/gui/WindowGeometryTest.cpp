// Outer window sizes, restored positions and the synchronisation log's long lines.

#include "core/SettingKeys.h"
#include "desktop/MessageBox.h"
#include "gui/MessageBoxDialog.h"
#include "gui/QtTextMetrics.h"
#include "gui/QtTimeSyncHost.h"
#include "gui/ScreenPlacement.h"
#include "gui/TimeSyncWindow.h"
#include "gui/Twips.h"
#include "gui/WindowFrame.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeClockSetter.h"
#include "platform/fake/FakeNameResolver.h"
#include "platform/fake/FakeUdpNetwork.h"
#include "platform/fake/MemorySettingsStore.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace korvane {
namespace {

// A synchronisation window over fakes, with the settings it starts from.
class SyncWindowTest : public testing::Test {
protected:
    // Members are built in declaration order, so the scheduler and store come first: the fakes,
    // settings and host all take them in their initialisers.
    VirtualScheduler scheduler;
    FakeClock clock{scheduler, makeDate(2026, 12, 13, 9, 0, 0)};
    MemorySettingsStore store;
    Settings settings{store};
    TimeSync directory;
    FakeNameResolver resolver{scheduler};
    FakeUdpNetwork network{scheduler};
    FakeClockSetter clockSetter{scheduler};
    MenuEntries entries;
    OptionsWindowHandle optionsWindow;
    QtTimeSyncHost host{entries, optionsWindow, [] { return nullptr; }};

    // Each call loads the server list and chooses the same host. Delete-on-close is turned off
    // because the returned unique_ptr owns the window, and closing must not delete it a second
    // time.
    std::unique_ptr<TimeSyncWindow> makeWindow() {
        directory.LoadServers();
        directory.SetChosenHost("unknown.invalid");
        auto window = std::make_unique<TimeSyncWindow>(
            host,
            TimeSyncServices{scheduler, clock, settings, directory, resolver, network, clockSetter,
                             [] { return std::uint64_t{42}; }, nullptr},
            kQueryRunFlags);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        return window;
    }
};

// Width and height are converted separately, since the horizontal and vertical twips-per-pixel
// factors can differ.
QSize outerPixels(const QWidget& window, double widthTwips, double heightTwips) {
    return QSize(twipsToPixelsX(widthTwips, window), twipsToPixelsY(heightTwips, window));
}

// The frame and the client area together make the designed outer size, before the
// window is shown (the style's frame) and after (the window manager's, none here).
TEST_F(SyncWindowTest, OuterSizesIncludeTheFrame) {
    const std::string text = "Are you sure you wish to exit the\r\nKorvane program?\r\n";
    MessageBoxDialog prompt(text, 36, " Exit");
    // Screen width in twips is its pixel width times twips per pixel, the same unit the layout
    // works in.
    const double screenWidth =
        QGuiApplication::primaryScreen()->geometry().width() * twipsPerPixelX(prompt);
    // The dialog's outer size is worked out again from the same layout function and font metrics,
    // so the test checks that the dialog applies its layout.
    const MessageBoxLayout layout =
        layoutMessageBox(text, 36, " Exit", QtTextMetrics(prompt.font(), prompt), screenWidth);
    const auto sync = makeWindow();
    const std::pair<QWidget*, QSize> cases[] = {
        {&prompt, outerPixels(prompt, layout.formWidth, layout.formHeight)},
        {sync.get(), outerPixels(*sync, 5535, 3180)},
    };
    for (const auto& [window, outer] : cases) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        EXPECT_GT(windowFrame(*window).top(), 0) << "a title bar before the window is shown";
        // The same outer size is expected before and after showing, so the frame the window
        // manager adds must match the one assumed.
        EXPECT_EQ(window->size().grownBy(windowFrame(*window)), outer);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->size().grownBy(windowFrame(*window)), outer);
        window->hide();
    }
    const auto* status = sync->findChild<QStatusBar*>();
    ASSERT_NE(status, nullptr);
    // QRect::bottom() is top + height − 1, so a status bar ending on height − 1 fills the last
    // pixel row.
    EXPECT_EQ(status->geometry().bottom(), sync->height() - 1) << "along the bottom";
}

// A 300 x 200 window is clamped into the available area. Stored at twice the bottom right, it
// moves to right + 1 − 300, bottom + 1 − 200, its edges on the area's. At (−5000, 40) only x is
// pulled in. At right − 100 only 101 pixels fit, so x also moves to right + 1 − 300 while y rises
// to the top.
TEST(ScreenPlacement, KeepsAWindowInsideTheAvailableArea) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(300, 200);
    const struct {
        QPoint stored, expected;
    } cases[] = {
        {area.topLeft() + QPoint(10, 20), area.topLeft() + QPoint(10, 20)},
        {QPoint(area.right() * 2, area.bottom() * 2),
         QPoint(area.right() + 1 - size.width(), area.bottom() + 1 - size.height())},
        {QPoint(-5000, 40), QPoint(area.left(), 40)},
        {QPoint(area.right() - 100, -300), QPoint(area.right() + 1 - size.width(), area.top())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keepOnScreen(QRect(c.stored, size)), c.expected)
            << c.stored.x() << "," << c.stored.y();
}

// Each axis is scaled by the ratio: 683 x 384 at 2.0 gives 1366 x 768, and 1280 x 720 at 1.5 gives
// 1920 x 1080.
TEST(ScreenPlacement, TheScreensRealPixelsAreTheLogicalSizeTimesTheRatio) {
    const struct {
        QSize logical;
        double ratio;
        QSize real;
    } cases[] = {
        {{960, 540}, 2.0, {1920, 1080}},
        {{1920, 1080}, 1.0, {1920, 1080}},
        {{1280, 720}, 1.5, {1920, 1080}},
        {{683, 384}, 2.0, {1366, 768}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(devicePixelSize(c.logical, c.ratio), c.real) << c.ratio;
}

TEST_F(SyncWindowTest, AStoredPositionOffEveryScreenIsBroughtBack) {
    // Both stored coordinates lie far outside any screen, one positive and one negative.
    store.write(kApplicationName, kSettingsSection, "SyncLeft", "200000");
    store.write(kApplicationName, kSettingsSection, "SyncTop", "-90000");
    const auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole frame, not just the position, has to land inside the available area.
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << window->pos().x() << "," << window->pos().y();
}

TEST_F(SyncWindowTest, ALongLogLineCanBeReadWhole) {
    const auto window = makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The line is far wider than the window, so it could be cut off unless the column and tooltip
    // make room for it.
    const std::string line = "The clock could not be set: no system bus: No such file or "
                             "directory (is systemd-timedated available on this machine?)";
    window->appendLogLine(line);
    QTreeWidget& log = window->log();
    QTreeWidgetItem* item = log.topLevelItem(log.topLevelItemCount() - 1);
    EXPECT_EQ(item->toolTip(0).toStdString(), line);
    // The first column must be at least as wide as the line's text advance, so scrolling sideways
    // shows it whole; the tooltip carries it as well.
    EXPECT_GE(log.header()->sectionSize(0),
              log.fontMetrics().horizontalAdvance(QString::fromStdString(line)));
}

} // namespace
} // namespace korvane
