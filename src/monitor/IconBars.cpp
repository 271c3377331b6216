#include "monitor/IconBars.h"

#include <algorithm>

namespace korvane {

namespace {
// Rounds a share of the icon's size, ties away from zero; at least `least`.
int share(int iconPixels, int numerator, int denominator, int least) {
    return std::max(least, (2 * iconPixels * numerator + denominator) / (2 * denominator));
}
} // namespace

// The bars cover a little under half the picture, so the dial's left half, its needle's
// hub and most of its face stay in view at 16 pixels.
IconBarLayout iconBarLayout(int iconPixels) {
    const int size = std::max(iconPixels, 8);
    const int width = share(size, 7, 32, 3);
    const int gap = share(size, 1, 32, 1);
    const int border = share(size, 1, 40, 1);
    IconBarLayout layout;
    layout.border = border;
    layout.memory = {size - width, 0, width, size};
    layout.cpu = {size - 2 * width - gap, 0, width, size};
    return layout;
}

int filledPixels(int percent, const IconBarLayout& layout) {
    const int fill = layout.fillHeight();
    return (std::clamp(percent, 0, 100) * fill + 50) / 100;
}

IconBarHeights barHeights(const IconFigureValues& figures, int iconPixels) {
    const IconBarLayout layout = iconBarLayout(iconPixels);
    return {iconPixels, filledPixels(figures.cpu, layout), filledPixels(figures.memory, layout)};
}

bool IconRedraw::needed(const IconBarHeights& heights) {
    if (drawn_ == heights)
        return false;
    drawn_ = heights;
    return true;
}

} // namespace korvane
