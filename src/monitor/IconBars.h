#pragma once
// The two bars the tray icon shows over the program's picture when asked: CPU activity
// and physical memory usage, side by side at the icon's right edge, each filled from
// the bottom. Sizes are device pixels of a square icon, so that every size is drawn
// sharp and the icon is drawn again only when a bar moves by a whole pixel.

#include <cstdint>
#include <optional>

namespace korvane {

// One bar's dark frame; the fill stands inside it, `border` pixels in from each side.
struct IconBarBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct IconBarLayout {
    IconBarBox cpu;
    IconBarBox memory;
    int border = 0;

    int fillHeight() const { return cpu.height - 2 * border; }
};

IconBarLayout iconBarLayout(int iconPixels);
// The filled pixels, from the fill's bottom, for a figure in per cent (kept within 0 to
// 100).
int filledPixels(int percent, const IconBarLayout& layout);

struct IconFigureValues {
    std::int16_t cpu = 0;    // per cent
    std::int16_t memory = 0; // per cent

    bool operator==(const IconFigureValues&) const = default;
};

// The bars as drawn on an icon of a given size.
struct IconBarHeights {
    int iconPixels = 0;
    int cpu = 0;
    int memory = 0;

    bool operator==(const IconBarHeights&) const = default;
};

IconBarHeights barHeights(const IconFigureValues& figures, int iconPixels);

// Whether the icon needs drawing again: only when a bar would move by at least one
// device pixel, or the icon's size changed, since it was last drawn.
class IconRedraw {
public:
    // True when `heights` differ from those last drawn, which they then become.
    bool needed(const IconBarHeights& heights);
    // The icon shows no bars any more: the next heights are drawn whatever they are.
    void forget() { drawn_.reset(); }

private:
    std::optional<IconBarHeights> drawn_;
};

} // namespace korvane
