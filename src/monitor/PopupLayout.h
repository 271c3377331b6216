#pragma once
// The quick popup's face, in twips of its client area: the text at 195, 165 with the
// same margins on the far sides, black frame strips 60 twips wide along the edges,
// inside them a bevel of three one-pixel rings from light to dark, and a dark grey
// ground. Colours are the classic 0x00BBGGRR numbers.

#include "core/Geometry.h"

#include <array>
#include <cstdint>

namespace korvane {

// Each of red, green and blue plus `adjustment`, kept within 0 to 255 and rounded.
std::uint32_t AdjustColor(std::uint32_t colour, double adjustment);

struct BevelLine {
    TwipsPoint from;
    TwipsPoint to;
    std::uint32_t colour = 0;
};

struct PopupLayout {
    double width = 0;
    double height = 0;
    TwipsRect text;
    std::array<TwipsRect, 4> strips{}; // top, left, bottom, right
    std::array<BevelLine, 12> bevel{}; // per ring: top, left, bottom, right
    std::uint32_t background = 0;
    std::uint32_t stripColour = 0;
    std::uint32_t textColour = 0;
};

inline constexpr TwipsPoint kPopupTextAt{195, 165};

// Fits the panel to a text of this size (`AdjustSize`).
PopupLayout popupLayout(double textWidth, double textHeight);

} // namespace korvane
