/*
 * Paints StatBars offscreen and samples pixel colours. The tests check that the run from the start
 * colour to the end colour covers only the part up to the bar's figure, and that the figure is
 * held between 0 and 100.
 */
#include "gui/StatBar.h"

#include <QImage>
#include <gtest/gtest.h>

namespace korvane {
namespace {

const QColor kGreen = classicColour(49152);
const QColor kRed = classicColour(255);

// The colour near the left end, at three quarters and near the right end, away from the
// figure in the middle.
struct Samples {
    QColor left, threeQuarters, right;
};

// The bar is 121 × 17 px. Points x 2, 90 and 118 on row 3 sit near the left, at about three
// quarters (90 / 121 ≈ 0.74) and near the right.
Samples paint(int value, const QColor& start, const QColor& end) {
    StatBar bar;
    bar.resize(121, 17);
    bar.setColours(start, end);
    bar.setValue(value);
    const QImage image = bar.grab().toImage();
    const int y = 3;
    return {image.pixelColor(2, y), image.pixelColor(90, y), image.pixelColor(118, y)};
}

// Each channel may differ by up to 8, to allow for blending along the run.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

struct BarCase {
    int value;
    bool battery;
    QColor left, threeQuarters, right;
};

TEST(StatBar, PaintsTheColourRunUpToTheFigure) {
    const QColor white(Qt::white);
    // At 50 only the left part is coloured. At 100 the three-quarter point is a mix, and the
    // battery bar runs the other way, from kRed to kGreen.
    const BarCase cases[] = {
        {0, false, white, white, white},
        {50, false, kGreen, white, white},
        {100, false, kGreen, QColor(191, 48, 0), kRed},
        {0, true, white, white, white},
        {50, true, kRed, white, white},
        {100, true, kRed, QColor(64, 144, 0), kGreen},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.battery ? " battery" : ""));
        const Samples s = c.battery ? paint(c.value, kRed, kGreen) : paint(c.value, kGreen, kRed);
        EXPECT_TRUE(near(s.left, c.left)) << s.left.name().toStdString();
        EXPECT_TRUE(near(s.threeQuarters, c.threeQuarters)) << s.threeQuarters.name().toStdString();
        EXPECT_TRUE(near(s.right, c.right)) << s.right.name().toStdString();
    }
}

TEST(StatBar, KeepsTheFigureWithinZeroToHundred) {
    StatBar bar;
    // 140 is held to 100 and −3 to 0.
    bar.setValue(140);
    EXPECT_EQ(bar.value(), 100);
    bar.setValue(-3);
    EXPECT_EQ(bar.value(), 0);
}

} // namespace
} // namespace korvane
