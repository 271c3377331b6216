/*
 * Builds a modal message box from the twips layout that layoutMessageBox computes. The constructor
 * turns that layout into pixels for the text, an optional standard icon and one push button per
 * entry, and it records the default button. When the box is taller than the screen's available
 * height, fitHeight shortens the text area, and the text moves into a scroll area. showEvent
 * centres the box and focuses the default button. An Escape release that follows a press here
 * closes the box with kEscapeResult, and MessageBoxDisplay returns the code that was stored.
 */
#include "gui/MessageBoxDialog.h"

#include "desktop/MessageBox.h"
#include "gui/Fonts.h"
#include "gui/QtTextMetrics.h"
#include "gui/Twips.h"
#include "gui/WindowFrame.h"
#include "platform/x11/OnTop.h"
#include "platform/x11/WindowDecorations.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <iterator>
#include <utility>

namespace korvane {

namespace {
// Indexed by layout.iconIndex. The static_assert holds the table to the icon count that the layout
// logic uses.
constexpr QStyle::StandardPixmap kIcons[] = {
    QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
    QStyle::SP_MessageBoxInformation};
static_assert(std::size(kIcons) == kIconCount);

// A box taller than the available height (long update notes) keeps its buttons on the
// screen: the text gives up the difference and scrolls.
bool fitHeight(MessageBoxLayout& layout, double available) {
    // The cut is the overflow, capped so the text stays at least one button high. Example: form
    // 9000, available 7000, text 5000 and button height 375 give min(2000, 4625) = 2000. The form
    // height, the text height and the button top all shrink by 2000.
    const double excess =
        std::min(layout.formHeight - available, layout.textHeight - kButtonHeight);
    // There is no overflow, or the text is already one button high or less. The layout is left as
    // it is and no scroll area is made.
    if (excess <= 0)
        return false;
    layout.formHeight -= excess;
    layout.textHeight -= excess;
    layout.buttonTop -= excess;
    return true;
}
} // namespace

MessageBoxDialog::MessageBoxDialog(const std::string& text, int boxStyle, const std::string& title,
                                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setFont(mappedFont(QStringLiteral("MS Sans Serif"), 8));
    setModal(true);
    keepAboveOnTopWindows(*this);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, the width limit is very large so the layout is not narrowed by it.
    const double screenWidth = screen ? screen->geometry().width() * twipsPerPixelX(*this) : 1e6;
    const QtTextMetrics metrics(font(), *this);
    MessageBoxLayout layout = layoutMessageBox(text, boxStyle, title, metrics, screenWidth);
    // The full height is kept before fitHeight cuts it, because the label inside the scroll area
    // must stay this tall for all of its text to be reachable.
    const double fullTextHeight = layout.textHeight;
    const bool scrolls =
        screen && fitHeight(layout, screen->availableGeometry().height() * twipsPerPixelY(*this));

    setWindowTitle(QString::fromStdString(layout.caption));
    keepOuterSize(*this, layout.formWidth, layout.formHeight);
    requestDecorations(*this, FixedBorder::TitleOnly);

    // CRLF pairs become single newlines before the text goes into the label and its accessible
    // description.
    auto* message = new QLabel(
        QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    message->setObjectName(QStringLiteral("MsgText"));
    setAccessibleDescription(message->text()); // read out with the alert
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message->setWordWrap(true);
    const QRect textArea =
        twipsToPixels(layout.textLeft, layout.textTop, layout.textWidth, layout.textHeight, *this);
    if (scrolls) {
        auto* scroller = new QScrollArea(this);
        scroller->setObjectName(QStringLiteral("MsgScroller"));
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setGeometry(textArea);
        // The label is narrowed by the width of the vertical scroll bar, since horizontal
        // scrolling is off.
        message->setFixedSize(textArea.width() - scroller->verticalScrollBar()->sizeHint().width(),
                              twipsToPixelsY(fullTextHeight, *this));
        scroller->setWidget(message);
    } else {
        message->setGeometry(textArea);
    }
    if (layout.iconIndex >= 0) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("MsgIcon"));
        const QRect area = twipsToPixels(kIconLeft, kIconTop, kIconSize, kIconSize, *this);
        icon->setPixmap(style()->standardIcon(kIcons[layout.iconIndex]).pixmap(area.size()));
        icon->setGeometry(area);
    }
    for (const MessageBoxButton& entry : layout.buttons) {
        auto* button = new QPushButton(QString::fromStdString(entry.caption), this);
        button->setGeometry(
            twipsToPixels(entry.left, layout.buttonTop, kButtonWidth, kButtonHeight, *this));
        // A caption for which messageBoxResult gives 0 makes a button whose click leaves the box
        // open and result_ unchanged.
        const int code = messageBoxResult(entry.caption);
        connect(button, &QPushButton::clicked, this, [this, code] {
            if (code == 0)
                return;
            result_ = code;
            accept();
        });
        buttons_.push_back(button);
    }
    // The default button gets Enter through setDefault here and gets the focus in showEvent.
    defaultButton_ = layout.defaultButton;
    if (defaultButton_ >= 0)
        buttons_[defaultButton_]->setDefault(true);
}

QPushButton* MessageBoxDialog::button(int index) const {
    // Negative or too-large indexes give null instead of throwing.
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

void MessageBoxDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Moves the window by the offset between the screen's centre and the frame's centre, so
        // the title bar and borders count in the centring. This runs after the base showEvent has
        // shown the window.
        move(screen->geometry().center() - frameGeometry().center() + pos());
        const QRect available = screen->availableGeometry();
        const QRect frame = frameGeometry();
        // Moves the frame up by the part that overflows the bottom of the available area, but
        // never so far that its top leaves the area, so a box that is too tall keeps its title
        // bar. Example: available 0 to 1000 and frame 100 to 1100 give down = max(-100, -100) =
        // -100.
        int down = std::min(0, available.bottom() - frame.bottom());
        down = std::max(down, available.top() - frame.top());
        move(pos() + QPoint(0, down));
    }
    if (defaultButton_ >= 0)
        buttons_[defaultButton_]->setFocus(Qt::ActiveWindowFocusReason);
}

// Escape closes the box when the key is released, not pressed, and only when the box
// received its press too: a release whose press went elsewhere is not meant for it.
void MessageBoxDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        escapePressed_ = true;
        return;
    }
    QDialog::keyPressEvent(event);
}

void MessageBoxDialog::keyReleaseEvent(QKeyEvent* event) {
    // std::exchange is reached only for a non-repeat Escape release, and it clears the flag, so
    // one press can close the box at most once.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat() &&
        std::exchange(escapePressed_, false)) {
        result_ = kEscapeResult;
        accept();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

int MessageBoxDialog::MessageBoxDisplay(const std::string& text, int style,
                                        const std::string& title) {
    // exec blocks until a button or Escape calls accept. If the dialog ends any other way,
    // result16 gives the initial 0.
    MessageBoxDialog dialog(text, style, title);
    dialog.exec();
    return dialog.result16();
}

} // namespace korvane
