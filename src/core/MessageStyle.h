#pragma once
// The classic message box's style and answer at the seams between the windows: a style
// adds a button set, an icon and a default button into one number (Yes/No with the
// question icon is 4 + 32 = 36), and the answer is the code of the button that closed
// the box (6 Yes, 7 No, 2 Cancel or Escape).

namespace korvane {

enum class MessageButtons : int {
    Ok = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};

enum class MessageIcon : int {
    None = 0,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64
};

struct MessageStyle {
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    int defaultButton = 0; // 0 the first button, 1 the second, 2 the third

    constexpr int code() const {
        return static_cast<int>(buttons) + static_cast<int>(icon) + defaultButton * 256;
    }
    static constexpr MessageStyle fromCode(int code) {
        return {static_cast<MessageButtons>(code & 0x0F), static_cast<MessageIcon>(code & 0xF0),
                (code >> 8) & 0x0F};
    }
};

inline constexpr MessageStyle kOkInformation{MessageButtons::Ok, MessageIcon::Information};
inline constexpr MessageStyle kOkExclamation{MessageButtons::Ok, MessageIcon::Exclamation};
inline constexpr MessageStyle kOkCritical{MessageButtons::Ok, MessageIcon::Critical};
inline constexpr MessageStyle kYesNoQuestion{MessageButtons::YesNo, MessageIcon::Question};
inline constexpr MessageStyle kYesNoCancelQuestion{MessageButtons::YesNoCancel,
                                                   MessageIcon::Question};

enum class MessageAnswer : int {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

} // namespace korvane
