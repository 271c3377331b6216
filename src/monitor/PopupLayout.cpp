/*
 * Computes the popup's face from the size of its text. The margins equal `kPopupTextAt` on both
 * sides, four frame strips line the edges, three rings of four bevel lines step inward, and the
 * colours are fixed. `AdjustColor` shifts each colour channel on its own.
 */
#include "monitor/PopupLayout.h"

#include "core/Conversions.h"

#include <algorithm>

namespace korvane {

namespace {
constexpr double kStrip = 60;
constexpr double kRing = 15;
constexpr std::array<std::uint32_t, 3> kRingColours{0xC0C0C0, 0x808080, 0x404040};
constexpr std::uint32_t kBlack = 0;
constexpr std::uint32_t kWhite = 0xFFFFFF;
} // namespace

// Walks the bytes at shifts 0, 8 and 16. For example, black plus 60 gives 60 in each channel,
// 0x3C3C3C; a channel at 250 plus 60 clamps to 255. Any fourth byte is dropped.
std::uint32_t AdjustColor(std::uint32_t colour, double adjustment) {
    std::uint32_t adjusted = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double part = ((colour >> shift) & 0xFF) + adjustment;
        adjusted |= static_cast<std::uint32_t>(roundHalfEven(std::clamp(part, 0.0, 255.0)))
                    << shift;
    }
    return adjusted;
}

PopupLayout popupLayout(double textWidth, double textHeight) {
    PopupLayout layout;
    // For a text 1200 twips wide: 2 × 195 + 1200 = 1590.
    layout.width = 2 * kPopupTextAt.x + textWidth;
    layout.height = 2 * kPopupTextAt.y + textHeight;
    layout.text = {kPopupTextAt.x, kPopupTextAt.y, textWidth, textHeight};
    // These are the inner edges of the right and bottom strips.
    const double right = layout.width - kStrip;
    const double bottom = layout.height - kStrip;
    layout.strips = {TwipsRect{0, 0, layout.width, kStrip},
                     TwipsRect{0, kStrip, kStrip, bottom - kStrip},
                     TwipsRect{0, bottom, layout.width, kStrip},
                     TwipsRect{right, kStrip, kStrip, bottom - kStrip}};
    // Ring 0 lies against the strips; each further ring one pixel inside it.
    for (std::size_t ring = 0; ring < kRingColours.size(); ++ring) {
        const double near = kStrip + kRing * static_cast<double>(ring);
        // Ring r's near edge lies r ring widths past the strip, and its far edge lies r + 1 widths
        // inside. For ring 1: near is 75, and the far right edge is the strip's inner edge minus
        // 30.
        const double farRight = right - kRing * static_cast<double>(ring + 1);
        const double farBottom = bottom - kRing * static_cast<double>(ring + 1);
        const std::uint32_t colour = kRingColours[ring];
        layout.bevel[ring * 4 + 0] = {{near, near}, {farRight, near}, colour};
        layout.bevel[ring * 4 + 1] = {{near, near}, {near, farBottom}, colour};
        layout.bevel[ring * 4 + 2] = {{near, farBottom}, {farRight, farBottom}, colour};
        layout.bevel[ring * 4 + 3] = {{farRight, near}, {farRight, farBottom}, colour};
    }
    layout.background = AdjustColor(kBlack, 60);
    layout.stripColour = kBlack;
    layout.textColour = kWhite;
    return layout;
}

} // namespace korvane
