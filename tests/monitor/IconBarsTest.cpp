#include "monitor/IconBars.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Each size's bars: the CPU's frame left of the memory's at the right edge, both the
// icon's full height, the dial's left part in view.
TEST(IconBars, TheBarsStandAtTheRightEdgeAtEverySize) {
    const struct {
        int pixels;
        int cpuLeft, memoryLeft, width, border, fill;
    } cases[] = {
        {16, 7, 12, 4, 1, 14},   {22, 11, 17, 5, 1, 20},  {32, 17, 25, 7, 1, 30},
        {44, 23, 34, 10, 1, 42}, {64, 34, 50, 14, 2, 60},
    };
    for (const auto& c : cases) {
        const IconBarLayout layout = iconBarLayout(c.pixels);
        EXPECT_EQ(layout.cpu.left, c.cpuLeft) << c.pixels;
        EXPECT_EQ(layout.memory.left, c.memoryLeft) << c.pixels;
        EXPECT_EQ(layout.cpu.width, c.width) << c.pixels;
        EXPECT_EQ(layout.memory.width, c.width) << c.pixels;
        EXPECT_EQ(layout.memory.left + layout.memory.width, c.pixels) << c.pixels;
        EXPECT_LT(layout.cpu.left + layout.cpu.width, layout.memory.left) << c.pixels;
        EXPECT_EQ(layout.cpu.top, 0);
        EXPECT_EQ(layout.cpu.height, c.pixels);
        EXPECT_EQ(layout.border, c.border) << c.pixels;
        EXPECT_EQ(layout.fillHeight(), c.fill) << c.pixels;
    }
}

TEST(IconBars, AFigureFillsItsShareOfTheBarRoundedToAPixel) {
    const IconBarLayout layout = iconBarLayout(22); // 20 pixels to fill
    const struct {
        int percent, filled;
    } cases[] = {{0, 0},   {2, 0},    {3, 1},  {50, 10}, {97, 19},
                 {98, 20}, {100, 20}, {-5, 0}, {150, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(filledPixels(c.percent, layout), c.filled) << c.percent;
    EXPECT_EQ(barHeights({25, 75}, 22), (IconBarHeights{22, 5, 15}));
    EXPECT_EQ(barHeights({25, 75}, 44), (IconBarHeights{44, 11, 32}));
}

// The icon is drawn again only when a bar moves by a whole device pixel.
TEST(IconBars, TheIconIsRedrawnOnlyWhenABarMovesByAPixelOrTheSizeChanges) {
    IconRedraw redraw;
    const struct {
        IconFigureValues figures;
        int pixels;
        bool needed;
    } steps[] = {
        {{10, 40}, 22, true},  // nothing drawn yet
        {{10, 40}, 22, false}, // the same figures
        {{12, 41}, 22, false}, // less than a pixel of 20 each
        {{13, 41}, 22, true},  // the CPU's bar moves up a pixel
        {{13, 43}, 22, true},  // the memory's too
        {{12, 43}, 22, true},  // and down again
        {{12, 43}, 44, true},  // the tray draws the icon larger
        {{13, 43}, 44, false}, // 5.46 pixels of 42 rounds as 5.04 did
    };
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(redraw.needed(barHeights(steps[i].figures, steps[i].pixels)), steps[i].needed)
            << "step " << i;
    redraw.forget();
    EXPECT_TRUE(redraw.needed(barHeights({13, 43}, 44))) << "drawn afresh after the bars went";
}

} // namespace
} // namespace korvane
