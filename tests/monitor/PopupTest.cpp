/*
 * Drives the quick popup through the tray fixture. Resting the pointer on the icon opens it, its
 * lines are rebuilt every 900 ms from the fake readings, and it closes once the pointer is found
 * off the icon at a three-second check. The fake view measures text as a fixed-pitch face, so each
 * expected size and position can be worked out by hand from character and line counts. The
 * fixture's callbacks create, load and show the popup, and the last two tests check the panel
 * geometry and the colour arithmetic directly.
 */
#include "monitor/Popup.h"
#include "items/MonitoredItems.h"
#include "monitor/TrayWindowsFixture.h"

#include <algorithm>

namespace korvane {
namespace {

// Text set in an 8 × 13 pixel fixed-pitch face at 15 twips per pixel.
class FakePopupView : public PopupView {
public:
    std::string text;
    PopupLayout layout;
    Point topLeft{-1, -1};
    bool shown = false;
    bool closed = false;

    void setText(const std::string& lines) override { text = lines; }
    TwipsPoint textSize() const override {
        std::size_t widest = 0, count = 0;
        for (std::size_t start = 0; start <= text.size(); ++count) {
            const std::size_t end = std::min(text.find("\r\n", start), text.size());
            widest = std::max(widest, end - start);
            start = end + 2;
        }
        return {static_cast<double>(widest) * 120, static_cast<double>(count) * 195};
    }
    void fitLayout(const PopupLayout& fitted) override { layout = fitted; }
    void moveTo(Point place) override { topLeft = place; }
    void showWithoutActivating() override { shown = true; }
    void hidePanel() override { shown = false; }
    void closeWindow() override {
        shown = false;
        closed = true;
    }
};

class PopupTest : public TrayWindowsTest {
protected:
    FakePopupView view;
    std::unique_ptr<Popup> popup;

    PopupTest() {
        settings.writeBoolean(keys::ShowQuickDisplay, true);
        settings.writeFlag(keys::ShowCPU, true);
        settings.writeFlag(keys::ShowPhysMem, true);
        steadyCounters.percent = 7;
        memory.wide->memoryLoad = 100;
        // A new Popup is made and loaded only when there is none or the last one was unloaded, so
        // hovering again over a hidden panel reuses it.
        windows.showQuickPopup = [this] {
            if (!popup || popup->unloaded()) {
                popup = std::make_unique<Popup>(view, context());
                popup->load();
            }
            popup->show();
        };
        windows.unloadQuickPopup = [this] {
            if (popup)
                popup->unload();
        };
        windows.quickPopupVisible = [this] { return popup && popup->visible(); };
    }
    // Rests the pointer on the icon until the popup opens.
    void hover() {
        menu.load(false);
        tray.pointer = {1210, 1010};
        menu.trayMessage(TrayMouse::Move);
        scheduler.advance(1200);
    }
};

TEST_F(PopupTest, RestingOnTheIconOpensAlignedLinesAboveIt) {
    hover();
    ASSERT_TRUE(popup && popup->visible());
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.text, "CPU activity ........ 7%\r\nPhysical memory ... 100%");
    // 24 characters of 120 twips and two lines of 195: 218 × 48 pixels.
    EXPECT_EQ(view.layout.width, 390 + 2880);
    EXPECT_EQ(view.layout.height, 330 + 390);
    // With the fixture's icon and screen, the panel's right edge lands at x 1222 and its bottom at
    // y 1000, so the top-left is those values minus the pixel size.
    EXPECT_EQ(view.topLeft.x, 1222 - 218);
    EXPECT_EQ(view.topLeft.y, 1000 - 48);
}

TEST_F(PopupTest, AtATopPanelItStandsBelowTheIcon) {
    // The available area now starts at y 24, so the popup's top lands on that edge, below the
    // icon.
    screen.areas.available = {0, 24, 1279, 1023};
    locator.icon = {1200, 0, 1221, 21};
    menu.load(false);
    tray.pointer = {1210, 10};
    menu.trayMessage(TrayMouse::Move);
    scheduler.advance(1200);
    ASSERT_TRUE(popup && popup->visible());
    EXPECT_EQ(view.topLeft.x, 1222 - 218);
    EXPECT_EQ(view.topLeft.y, 24);
}

struct LinesCase {
    const char* name;
    bool batteryShown;
    std::optional<SystemPowerStatus> power;
    std::string text;
};

TEST_F(PopupTest, TheBatteryLineNeedsABatteryNowAndNamesItsState) {
    const std::string common = "CPU activity ........ 7%\r\nPhysical memory ... 100%";
    const LinesCase cases[] = {
        {"no battery", true, std::nullopt, common},
        {"battery not shown", false, SystemPowerStatus{1, battery_flag::kHigh, 80, -1, -1}, common},
        {"on mains", true, SystemPowerStatus{1, battery_flag::kHigh, 80, -1, -1},
         common + "\r\nBattery status ..... 80%"},
        {"charging", true, SystemPowerStatus{1, battery_flag::kCharging, 55, -1, -1},
         common + "\r\nBattery(charging) .. 55%"},
        {"unplugged", true, SystemPowerStatus{0, battery_flag::kHigh, 9, -1, -1},
         common + "\r\nBattery(unplugged) .. 9%"},
    };
    // The pointer rests on the icon once, then each case waits one 900 ms refresh. The dots pad
    // every line to 24 characters whatever the label and figure are.
    hover();
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        menu.shared().choices.setShown(ItemId::fixed(kBatteryStatus), c.batteryShown);
        // A case without a status of its own falls back to one flagged as having no battery.
        power.status =
            c.power.value_or(SystemPowerStatus{1, battery_flag::kNoBattery, 255, -1, -1});
        scheduler.advance(900);
        EXPECT_EQ(view.text, c.text);
    }
}

TEST_F(PopupTest, TheTextFollowsTheFiguresAndThePanelItsSize) {
    hover();
    steadyCounters.percent = 42;
    menu.shared().choices.setShown(ItemId::fixed(kCDrive), true);
    scheduler.advance(900);
    EXPECT_EQ(view.text,
              "CPU activity ....... 42%\r\nPhysical memory ... 100%\r\nC: drive usage ..... 75%");
    // Three lines come to 330 + 585 = 915 twips, which is 61 pixels, so the panel grows upward
    // from the same bottom at 1000.
    EXPECT_EQ(view.layout.height, 330 + 3 * 195);
    EXPECT_EQ(view.topLeft.y, 1000 - 61);
}

TEST_F(PopupTest, AFigureThatCannotBeReadKeepsTheOneBefore) {
    settings.writeFlag(keys::ShowCDrive, true);
    hover();
    // Removing the root drive leaves the C: figure unreadable at the next refresh, yet the line
    // still shows 75%.
    disks.drives.erase("/");
    scheduler.advance(900);
    EXPECT_NE(view.text.find("C: drive usage ..... 75%"), std::string::npos);
}

// Lines after the drives: a rate from the second reading on, the temperature at once,
// the last figure read while one cannot be.
TEST_F(PopupTest, NetworkAndTemperatureLinesFollowTheDrives) {
    settings.writeFlag(keys::ShowCDrive, true);
    settings.writeFlag(keys::ShowNetIn, true);
    settings.writeFlag(keys::ShowCPUTemp, true);
    // A first sample of zero bytes gives no rate yet, so the line reads n/a until a second
    // reading.
    network.sample = NetworkSample{0, {{"eth0", 0, 0, std::nullopt}}};
    temperature.installed = true;
    temperature.reading = TemperatureReading{"k10temp Tctl", 61.2, std::nullopt, 95};
    hover();
    EXPECT_EQ(view.text, "CPU activity ........ 7%\r\nPhysical memory ... 100%\r\n"
                         "C: drive usage ..... 75%\r\nNetwork received ... n/a\r\n"
                         "CPU temperature ... 61 °C");
    // 12 MiB over the 900 ms between readings is 12 / 0.9 ≈ 13.3 MB/s, counting 1048576 bytes to
    // the megabyte.
    network.sample->interfaces[0].receivedBytes = 12 * 1048576;
    scheduler.advance(900);
    EXPECT_NE(view.text.find("\r\nNetwork received .. 13.3 MB/s\r\n"), std::string::npos)
        << view.text;
    // With neither figure readable, both lines keep their last values instead of going back to
    // n/a.
    network.sample.reset();
    temperature.reading.reset();
    scheduler.advance(900);
    EXPECT_NE(view.text.find("\r\nNetwork received .. 13.3 MB/s\r\nCPU temperature ... 61 °C"),
              std::string::npos)
        << view.text;
}

TEST_F(PopupTest, LeavingTheIconClosesItWithinThreeSeconds) {
    hover();
    tray.pointer = {600, 500};
    scheduler.advance(3000);
    EXPECT_TRUE(view.closed);
    EXPECT_FALSE(popup->visible());
    EXPECT_FALSE(menu.Timer2().enabled());
    EXPECT_FALSE(menu.Timer3().enabled());
}

TEST_F(PopupTest, StayingOnTheIconKeepsItOpen) {
    hover();
    scheduler.advance(10000);
    EXPECT_TRUE(popup->visible());
}

TEST_F(PopupTest, AnIconThatCannotBeLocatedClosesItAtTheFirstCheck) {
    // With no icon position, a click opens the panel at once against the screen's right edge at
    // 1280, still with its bottom at 1000.
    locator.locatable = false;
    menu.load(false);
    menu.trayMessage(TrayMouse::LeftButtonUp);
    ASSERT_TRUE(popup && popup->visible());
    EXPECT_EQ(view.topLeft.x, 1280 - 218);
    EXPECT_EQ(view.topLeft.y, 1000 - 48);
    // The popup stays until the first check at exactly 3000 ms, which closes it because there is
    // no icon to test the pointer against.
    scheduler.advance(2999);
    EXPECT_TRUE(popup->visible());
    scheduler.advance(1);
    EXPECT_TRUE(view.closed);
}

TEST_F(PopupTest, PanelFrameBevelAndColoursFitTheText) {
    // For 2880 by 390 twips of text the panel is 3270 by 720. Strips 60 twips wide frame it, the
    // text sits 195 in and 165 down, and each bevel ring lies 15 twips inside the one before.
    const PopupLayout layout = popupLayout(2880, 390);
    EXPECT_EQ(layout.text, (TwipsRect{195, 165, 2880, 390}));
    EXPECT_EQ(layout.strips[0], (TwipsRect{0, 0, 3270, 60}));
    EXPECT_EQ(layout.strips[1], (TwipsRect{0, 60, 60, 600}));
    EXPECT_EQ(layout.strips[2], (TwipsRect{0, 660, 3270, 60}));
    EXPECT_EQ(layout.strips[3], (TwipsRect{3210, 60, 60, 600}));
    // Outermost ring: light, ending 15 twips before the right and bottom strips.
    EXPECT_EQ(layout.bevel[0].from, (TwipsPoint{60, 60}));
    EXPECT_EQ(layout.bevel[0].to, (TwipsPoint{3195, 60}));
    EXPECT_EQ(layout.bevel[0].colour, 0xC0C0C0u);
    // Innermost ring: dark, 45 twips before them.
    EXPECT_EQ(layout.bevel[10].from, (TwipsPoint{90, 615}));
    EXPECT_EQ(layout.bevel[10].to, (TwipsPoint{3165, 615}));
    EXPECT_EQ(layout.bevel[11].from, (TwipsPoint{3165, 90}));
    EXPECT_EQ(layout.bevel[11].colour, 0x404040u);
    // The background equals AdjustColor(0x000000, 60), the first case of the test below.
    EXPECT_EQ(layout.background, 0x3C3C3Cu);
    EXPECT_EQ(layout.stripColour, 0u);
    EXPECT_EQ(layout.textColour, 0xFFFFFFu);
}

TEST(AdjustColorTest, EachPartMovesAndStaysInRange) {
    struct Case {
        std::uint32_t colour;
        double adjustment;
        std::uint32_t expected;
    };
    // Each byte moves by the adjustment, is clamped to 0–255 and is rounded half to even. For
    // example, 0x0A14F0 moved by −20 gives 10→0, 20→0 and 240→220.
    const Case cases[] = {
        {0x000000, 60, 0x3C3C3C},  {0xFFFFFF, 10, 0xFFFFFF}, {0x0A14F0, -20, 0x0000DC},
        {0x102030, 2.5, 0x122232}, // 18.5 → 18, 34.5 → 34, 50.5 → 50: ties to even
        {0x102030, 2.6, 0x132333},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdjustColor(c.colour, c.adjustment), c.expected) << std::hex << c.colour;
}

} // namespace
} // namespace korvane
