/*
 * Tests where a balloon is placed and how its Qt window behaves. placeBalloon is checked as a pure
 * function of body size, tip point and available area. QtBalloonView is checked by showing a
 * balloon under an id, fetching its BalloonWindow with window(id), then clicking it or grabbing
 * its pixels. The chart tests scan the grabbed image column by column, comparing red with green,
 * to learn which colour the line has and where no line is drawn.
 */
#include "gui/BalloonPlacement.h"
#include "gui/QtBalloonView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace korvane {
namespace {

struct PlacementCase {
    const char* name;
    QPoint tip;
    QRect expectedWindow;
    int expectedArrowX;
};

TEST(BalloonPlacement, PointsAtTheTipAndStaysInsideTheAvailableArea) {
    // The area starts 30 pixels down, so a balloon above a tip near the top must be pushed to y 30
    // or lower.
    const QRect available(0, 30, 1024, 738); // a panel above
    const QSize body(200, 60);
    // The window's height is the body plus the arrow.
    const int height = 60 + kBalloonArrowHeight;
    // For "free", the window's left is 500 - 24 = 476 so the arrow meets the tip, and its bottom
    // is at the tip. At the right edge, the window is clamped to 1024 - 200 = 824 and the arrow
    // stops at 184 instead of 196. At the left edge, the window is at 0 and the arrow at 16
    // instead of 2. Under the panel, the window's top is held at 30.
    const PlacementCase cases[] = {
        {"free", {500, 400}, {476, 400 - height, 200, height}, 24},
        {"right edge", {1020, 400}, {824, 400 - height, 200, height}, 184},
        {"left edge", {2, 400}, {0, 400 - height, 200, height}, 16},
        {"under the panel", {500, 60}, {476, 30, 200, height}, 24},
    };
    for (const PlacementCase& c : cases) {
        const BalloonGeometry geometry = placeBalloon(body, c.tip, available);
        EXPECT_EQ(geometry.window, c.expectedWindow) << c.name;
        EXPECT_EQ(geometry.arrowX, c.expectedArrowX) << c.name;
    }
}

TEST(QtBalloonView, ShowsWithoutFocusAndReportsTheCloseButton) {
    QtBalloonView view({{"Tahoma", 8.25, true}, {"Tahoma", 8.25, false}});
    // -1 means the callback has not run.
    std::int16_t closed = -1;
    view.closedByUser = [&](std::int16_t id) { closed = id; };
    view.showBalloon(
        7, {"CPU Activity", "Some processor\r\n12 active processes", 1, true, {7500, 6000}, {}});
    BalloonWindow* window = view.window(7);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The balloon must appear without taking activation or keyboard focus.
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window->windowType(), Qt::ToolTip);
    EXPECT_EQ(window->focusPolicy(), Qt::NoFocus);

    // A click in the close area reports the id, and the view then drops the window.
    QTest::mouseClick(window, Qt::LeftButton, {}, window->closeButtonRect().center());
    EXPECT_EQ(closed, 7);
    EXPECT_EQ(view.window(7), nullptr);
}

// The chart sits under the message with its caption below it; its line runs in the bar's
// colours by the figures' share, the start colour at 0 and the end colour at 100,
// whatever its height (a rate chart is scaled to its peak).
TEST(QtBalloonView, DrawsTheChartUnderTheMessageInTheBarsColoursByShare) {
    struct Case {
        std::vector<std::int16_t> heights, shares;
        bool startRed, endRed;
    };
    // Full height with shares near 0 stays green, and low height with a share of 100 is red, so
    // colour follows share and not height.
    for (const Case& c : {Case{{0, 0, 100, 100}, {0, 0, 100, 100}, false, true},
                          Case{{100, 100, 100, 100}, {0, 0, 1, 1}, false, false},
                          Case{{10, 10, 10, 10}, {100, 100, 100, 100}, true, true}}) {
        QtBalloonView view({{"Tahoma", 8.25, true}, {"Tahoma", 8.25, false}});
        const BalloonChart chart{
            c.heights,         c.shares, {9000, 6000, 3000, 0}, 9000, {0x00C000, 0x0000FF},
            "min 0%, max 100%"};
        view.showBalloon(3,
                         {"Physical Memory", "410 of\r\n1,024 MB", 1, true, {7500, 6000}, chart});
        BalloonWindow* window = view.window(3);
        ASSERT_NE(window, nullptr);
        const QRect area = window->chartRect();
        ASSERT_FALSE(area.isEmpty());
        // The chart must lie below the title and message and leave 12 pixels beneath it for the
        // caption.
        EXPECT_GT(area.top(), 40) << "below the title and the message";
        EXPECT_LT(area.bottom() + 12, window->height()) << "room for the caption";

        const QImage image = window->grab().toImage();
        // Whether red stands out over green anywhere in the column at x, else green over red.
        const auto redAt = [&](int x) {
            int red = 0, green = 0;
            // Rows on the area's top and bottom edges are left out of the scan.
            for (int y = area.top() + 1; y < area.bottom(); ++y) {
                const QColor colour(image.pixel(x, y));
                red = std::max(red, colour.red() - colour.green());
                green = std::max(green, colour.green() - colour.red());
            }
            // A difference above 80 either way proves that the column holds a line.
            EXPECT_GT(std::max(red, green), 80) << "a line in the column at " << x;
            return red > green;
        };
        // Columns a sixth of the width in from each side sample the start and the end of the line.
        EXPECT_EQ(redAt(area.left() + area.width() / 6), c.startRed);
        EXPECT_EQ(redAt(area.right() - area.width() / 6), c.endRed);

        // Removing the chart leaves an empty chart area on the same window.
        view.setBalloonChart(3, std::nullopt);
        EXPECT_TRUE(window->chartRect().isEmpty());
    }
}

// Points read further apart than the gap were not sampled between: no line joins them.
TEST(QtBalloonView, LeavesTheTimeNothingWasReadEmpty) {
    QtBalloonView view({{"Tahoma", 8.25, true}, {"Tahoma", 8.25, false}});
    const BalloonChart chart{{50, 50, 50},         {0, 0, 0},         {120000, 60000, 0}, 120000,
                             {0x00C000, 0x0000FF}, "min 50%, max 50%"};
    view.showBalloon(3, {"Physical Memory", "410 of\r\n1,024 MB", 1, true, {7500, 6000}, chart});
    BalloonWindow* window = view.window(3);
    ASSERT_NE(window, nullptr);
    const QRect area = window->chartRect();
    const QImage image = window->grab().toImage();
    const auto greenIn = [&](int x) {
        int green = 0;
        for (int y = area.top() + 1; y < area.bottom(); ++y) {
            const QColor colour(image.pixel(x, y));
            green = std::max(green, colour.green() - colour.red());
        }
        return green;
    };
    // A quarter of the way across lies between the first two points, where almost no green may
    // show. The centre column holds the middle point.
    EXPECT_LT(greenIn(area.left() + area.width() / 4), 40) << "no line between the first two";
    EXPECT_GT(greenIn(area.center().x()), 80) << "the middle point itself";
}

} // namespace
} // namespace korvane
