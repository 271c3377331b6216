/*
 * Shows the tray popup window through its popup() handle and checks its window flags, its text and
 * how it is read aloud. It also checks its painted frame colours, its size against the text and
 * margins, and that the tray icon holds back its tool tip while the popup shows. Both tests turn
 * figures on in settings and load the menu before building the window from the TrayWindowsTest
 * context.
 */
#include "gui/PopupWindow.h"
#include "gui/Fonts.h"
#include "gui/TrayIconView.h"
#include "monitor/TrayWindowsFixture.h"

#include <QAccessible>
#include <QImage>

namespace korvane {
namespace {

class PopupWindowTest : public TrayWindowsTest {};

TEST_F(PopupWindowTest, ShowsWithoutFocusAboveOthersInItsColours) {
    settings.writeFlag(keys::ShowCPU, true);
    settings.writeFlag(keys::ShowPhysMem, true);
    menu.load(false);
    // The window has no parent, so each test deletes it itself.
    auto* window = new PopupWindow(context());
    window->popup().show();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    // There is one line per figure turned on, with the CPU first.
    EXPECT_EQ(window->text(), "CPU activity ........ 0%\nPhysical memory .... 40%");
    // A screen reader reads it as a tool tip with its lines.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(window);
    EXPECT_EQ(read->role(), QAccessible::ToolTip);
    EXPECT_EQ(read->text(QAccessible::Description), window->text());

    const QImage image = window->grab().toImage();
    const int middle = image.height() / 2;
    EXPECT_EQ(image.pixelColor(0, middle), QColor(0, 0, 0));          // frame strip
    EXPECT_EQ(image.pixelColor(4, middle), QColor(0xC0, 0xC0, 0xC0)); // outer bevel ring
    EXPECT_EQ(image.pixelColor(6, middle), QColor(0x40, 0x40, 0x40)); // inner bevel ring
    EXPECT_EQ(image.pixelColor(9, middle), QColor(60, 60, 60));       // ground
    EXPECT_EQ(image.pixelColor(image.width() - 1, middle), QColor(0, 0, 0));
    // 195 twips of margin left and right of the text, 165 above and below it.
    const QRect textBox = QFontMetrics(mappedFont("Courier New", 8.25))
                              .boundingRect(QRect(0, 0, 9999, 9999), 0, window->text());
    EXPECT_EQ(window->width(), 2 * 13 + textBox.width());
    EXPECT_EQ(window->height(), 2 * 11 + textBox.height());

    window->popup().unload();
    EXPECT_FALSE(window->isVisible());
    delete window;
}

// The icon's tool tip would cover the popup's corner at the icon.
TEST_F(PopupWindowTest, TheIconsToolTipWaitsWhileThePopupShows) {
    settings.writeFlag(keys::ShowCPU, true);
    menu.load(false);
    TrayIconView tray;
    tray.addTrayIcon(" Korvane");
    auto* window = new PopupWindow(context());
    tray.withholdTooltipWhileShown(*window);
    window->popup().show();
    // The tool tip is emptied while the popup shows and restored when it unloads.
    EXPECT_EQ(tray.icon().toolTip(), "");
    window->popup().unload();
    EXPECT_EQ(tray.icon().toolTip(), " Korvane");
    window->popup().show();
    EXPECT_EQ(tray.icon().toolTip(), "");
    // Deleting the window while it shows also restores the tool tip.
    delete window;
    EXPECT_EQ(tray.icon().toolTip(), " Korvane");
}

} // namespace
} // namespace korvane
