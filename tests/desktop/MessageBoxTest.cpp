/*
 * Checks the message box layout, measured in twips. From a style code, a title, text metrics and
 * the screen width, layoutMessageBox chooses the buttons, the icon and the default button. It also
 * sizes the text and the form and places the buttons. FixedMetrics makes every size predictable,
 * and messageBoxResult turns a pressed button's caption into its result code.
 */
#include "desktop/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace korvane {
namespace {

// 90 twips a character, 195 a line; wrapping at whole characters.
class FixedMetrics : public TextMetrics {
public:
    // The width is the widest line between "\r\n" breaks times 90: "ab\r\ncde" gives 3 × 90 = 270.
    double textWidth(std::string_view text) const override {
        std::size_t widest = 0, start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string_view::npos;
             start = end + 2)
            widest = std::max(widest, end - start);
        return 90.0 * std::max(widest, text.size() - start);
    }
    // Each line wraps at floor(width / 90) characters and takes at least one 195-twip row. 25
    // characters at width 900 need 3 rows, or 585, and an empty line after a final "\r\n" still
    // counts as one row.
    double textHeight(std::string_view text, double width) const override {
        const double perLine = std::max(1.0, std::floor(width / 90.0));
        double lines = 0;
        std::size_t start = 0;
        for (;;) {
            const auto end = text.find("\r\n", start);
            const double length =
                static_cast<double>((end == std::string_view::npos ? text.size() : end) - start);
            lines += std::max(1.0, std::ceil(length / perLine));
            if (end == std::string_view::npos)
                return lines * 195;
            start = end + 2;
        }
    }
};

std::vector<std::string> captions(const MessageBoxLayout& layout) {
    std::vector<std::string> result;
    for (const auto& button : layout.buttons)
        result.push_back(button.caption);
    return result;
}

TEST(MessageBoxLayout, StylesChooseButtonsIconAndDefault) {
    struct Case {
        int style;
        std::vector<std::string> buttons;
        int icon, defaultButton;
        double textLeft;
    };
    // The style adds a buttons code, an icon code (as in 16 + 2 and 64 + 5) and 256 or 512 for the
    // default button. 512 with only two buttons and the buttonless 64 + 7 give no default (-1).
    // The text starts at 960 when the icon's place is kept and at 330 otherwise.
    const Case cases[] = {
        {36, {"&Yes", "&No"}, 1, 0, 960},
        {35, {"&Yes", "&No", "Cancel"}, 1, 0, 960},
        {48, {"&OK"}, 2, 0, 960},
        {4, {"&OK"}, -1, 0, 330},
        {256 + 36, {"&Yes", "&No"}, 1, 1, 960},
        {512 + 36, {"&Yes", "&No"}, 1, -1, 960},
        {16 + 2, {"&Abort", "&Retry", "&Ignore"}, 0, 0, 960},
        {64 + 5, {"&Retry", "Cancel"}, 3, 0, 960},
        {64 + 7, {}, 3, -1, 960},
        // Icon codes past the four icons name none; the icon's place stays empty.
        {80 + 4, {"&Yes", "&No"}, -1, 0, 960},
        {240 + 1, {"&OK", "Cancel"}, -1, 0, 960},
    };
    const FixedMetrics metrics;
    for (const auto& c : cases) {
        const auto layout = layoutMessageBox("Short text", c.style, "", metrics, 21600);
        EXPECT_EQ(captions(layout), c.buttons) << c.style;
        EXPECT_EQ(layout.iconIndex, c.icon) << c.style;
        EXPECT_EQ(layout.defaultButton, c.defaultButton) << c.style;
        EXPECT_EQ(layout.textLeft, c.textLeft) << c.style;
    }
}

TEST(MessageBoxLayout, ExitPromptIsCentredUnderItsText) {
    const FixedMetrics metrics;
    const auto layout = layoutMessageBox(
        "Are you sure you wish to exit the\r\nKorvane program?\r\n", 36, " Exit", metrics, 21600);
    EXPECT_EQ(layout.caption, " Exit ");
    // 33 characters wide with the icon allowance beats two buttons (2865) and the title.
    EXPECT_EQ(layout.formWidth, 33 * 90 + 1290);
    EXPECT_EQ(layout.textWidth, 33 * 90);
    EXPECT_EQ(layout.textHeight, 3 * 195);
    EXPECT_EQ(layout.buttonTop, 240 + 585 + 30);
    EXPECT_EQ(layout.formHeight, layout.buttonTop + 900);
    const double buttonsWidth = 2 * 1200 + 465;
    // Centring uses the button block less 570: 2865 − 570 = 2295, and (4260 − 2295) / 2 = 982.5
    // for the first button, with the second 1200 further right.
    EXPECT_EQ(layout.buttons[0].left, (layout.formWidth - (buttonsWidth - 570)) / 2);
    EXPECT_EQ(layout.buttons[1].left, layout.buttons[0].left + 1200);
}

TEST(MessageBoxLayout, WidthFollowsButtonsOrTitleWhenTheTextIsShort) {
    const FixedMetrics metrics;
    // Short text with three buttons is sized by the buttons: 4065.
    EXPECT_EQ(layoutMessageBox("Hi", 35, "", metrics, 21600).formWidth, 4065);
    const auto titled =
        layoutMessageBox("Hi", 48, " A rather long title for a box", metrics, 21600);
    // The title sets the width as 31 characters (the title plus the caption's added space) × 90 ×
    // 1.28 = 3571.2, rounded to 3571. An empty title falls back to kMessageBoxCaption, and the
    // text height never drops below the 480 of the icon.
    EXPECT_EQ(titled.formWidth, std::round(31 * 90 * 1.28));
    EXPECT_EQ(layoutMessageBox("Hi", 48, "", metrics, 21600).caption, kMessageBoxCaption);
    EXPECT_EQ(layoutMessageBox("Hi", 48, "", metrics, 21600).textHeight, 480)
        << "at least the icon";
}

TEST(MessageBoxLayout, TextWiderThanTheScreenWrapsWithinIt) {
    const FixedMetrics metrics;
    const std::string text(400, 'x');
    // 400 characters on a 9600-wide screen clamp the form to 9360 and the text to 8070. That wraps
    // at 89 characters into 5 rows, 975 twips.
    const auto layout = layoutMessageBox(text, 48, "", metrics, 9600);
    EXPECT_EQ(layout.formWidth, 9600 - 240);
    EXPECT_EQ(layout.textWidth, 9600 - 240 - 1290);
    EXPECT_GT(layout.textHeight, 195 * 4);
}

TEST(MessageBoxResult, ByCaption) {
    // Each known caption maps to its result code, and an unknown caption gives 0.
    EXPECT_EQ(messageBoxResult("&Yes"), 6);
    EXPECT_EQ(messageBoxResult("&No"), 7);
    EXPECT_EQ(messageBoxResult("Cancel"), 2);
    EXPECT_EQ(messageBoxResult("&OK"), 1);
    EXPECT_EQ(messageBoxResult("Button1"), 0);
}

} // namespace
} // namespace korvane
