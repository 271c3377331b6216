#pragma once
// The program's own message box: laid out for its text, with a button set, an icon
// and a default button chosen by a style number (button code + icon code + default
// code, as the classic message box takes them). Sizes are in twips.

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// Text measured in the message box's font, in twips.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width of the widest line.
    virtual double textWidth(std::string_view text) const = 0;
    // Height of the text wrapped within `width`.
    virtual double textHeight(std::string_view text, double width) const = 0;
};

struct MessageBoxButton {
    std::string caption;
    double left = 0;
};

struct MessageBoxLayout {
    std::string caption;
    int iconIndex = -1; // 0 critical, 1 question, 2 exclamation, 3 information; -1 none
    std::vector<MessageBoxButton> buttons;
    int defaultButton = -1; // index into buttons, -1 when none
    double textLeft = 960, textTop = 240, textWidth = 3975, textHeight = 480;
    double buttonTop = 960;
    double formWidth = 5175, formHeight = 1545;
};

inline constexpr std::string_view kMessageBoxCaption = " Computer Information Options";
inline constexpr double kButtonWidth = 1095, kButtonHeight = 375;
inline constexpr double kIconLeft = 240, kIconTop = 240, kIconSize = 480;
inline constexpr int kEscapeResult = 2;
inline constexpr int kIconCount = 4;

MessageBoxLayout layoutMessageBox(std::string_view text, int style, std::string_view title,
                                  const TextMetrics& metrics, double screenWidth);

// The result of a button by its caption ("&Yes" is 6); 0 for an unknown caption.
int messageBoxResult(std::string_view caption);

} // namespace korvane
