/*
 * Turns a style number into a message box layout: the number is split into default-button, icon
 * and button-set codes, the width is the largest of text plus icon room, title and button row,
 * capped by the screen, and the buttons are centred below the text. messageBoxResult maps a
 * clicked caption back to the classic result numbers.
 */
#include "desktop/MessageBox.h"

#include "core/Conversions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane {

namespace {
const std::array<std::vector<const char*>, 6> kButtonSets{{
    {"&OK"},
    {"&OK", "Cancel"},
    {"&Abort", "&Retry", "&Ignore"},
    {"&Yes", "&No", "Cancel"},
    {"&Yes", "&No"},
    {"&Retry", "Cancel"},
}};

constexpr std::array<std::pair<std::string_view, int>, 7> kResults{{
    {"&OK", 1},
    {"Cancel", 2},
    {"&Abort", 3},
    {"&Retry", 4},
    {"&Ignore", 5},
    {"&Yes", 6},
    {"&No", 7},
}};
} // namespace

int messageBoxResult(std::string_view caption) {
    for (const auto& [text, result] : kResults)
        if (text == caption)
            return result;
    return 0;
}

MessageBoxLayout layoutMessageBox(std::string_view text, int style, std::string_view title,
                                  const TextMetrics& metrics, double screenWidth) {
    MessageBoxLayout layout;
    layout.caption = title.empty() ? std::string(kMessageBoxCaption) : std::string(title) + " ";
    const double titleWidth = roundHalfEven(metrics.textWidth(layout.caption) * 1.28);

    // Style 291 (256 + 32 + 3): default 1, remainder 35, icon index 1, button code 35 - 32 = 3, so
    // Yes/No/Cancel with the second button as default.
    const int defaultIndex = std::max(0, style / 256);
    const int remainder = style - defaultIndex * 256;
    layout.iconIndex = remainder / 16 - 1;
    const bool hasIcon = layout.iconIndex >= 0;
    if (!hasIcon) {
        layout.iconIndex = -1;
        // Without an icon the text moves left into the icon's place.
        layout.textLeft -= 630;
    }
    const int buttonCode = std::max(0, remainder - (std::max(0, layout.iconIndex) + 1) * 16);
    // Codes 80 to 240 name no icon of the four: the icon's place stays empty.
    if (layout.iconIndex >= kIconCount)
        layout.iconIndex = -1;
    // Button codes past the six sets leave no buttons at all.
    if (buttonCode < static_cast<int>(kButtonSets.size()))
        for (const char* caption : kButtonSets[buttonCode])
            layout.buttons.push_back({caption, 0});
    const int count = static_cast<int>(layout.buttons.size());
    const double buttonsWidth = count * 1200.0 + 465;
    // A default beyond the last button leaves defaultButton at -1.
    if (count >= defaultIndex + 1)
        layout.defaultButton = defaultIndex;

    const double iconAllowance = hasIcon ? 1290 : 720;
    const double neededWidth = metrics.textWidth(text) + iconAllowance;
    if (neededWidth > buttonsWidth && neededWidth > titleWidth)
        layout.formWidth = neededWidth;
    else if (titleWidth < buttonsWidth)
        layout.formWidth = buttonsWidth;
    else
        layout.formWidth = titleWidth;
    layout.formWidth = std::min(layout.formWidth, screenWidth - 240);

    layout.textWidth = layout.formWidth - iconAllowance;
    layout.textHeight = std::max(metrics.textHeight(text, layout.textWidth), kIconSize);
    layout.buttonTop = layout.textTop + layout.textHeight + 30;
    // The row spans buttonsWidth less 570 twips and is centred in the form; each button starts
    // 1200 twips after the last.
    double left = (layout.formWidth - (buttonsWidth - 570)) / 2;
    for (auto& button : layout.buttons) {
        button.left = left;
        left += 1200;
    }
    layout.formHeight = layout.buttonTop + 900;
    return layout;
}

} // namespace korvane
