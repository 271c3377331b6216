/*
 * Tests the answers, keyboard handling and layout of MessageBoxDialog. Most tests go through
 * answer: it schedules the test's action for when the event loop starts, runs the dialog modally
 * and returns result16. The action must close the dialog, or exec never returns. Style and result
 * numbers are passed and compared just as the dialog takes them.
 */
#include "gui/MessageBoxDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace korvane {
namespace {

// Shows a message and, once it is up, acts on it; returns the message's result.
int answer(const std::string& text, int style, const std::function<void(MessageBoxDialog&)>& act) {
    MessageBoxDialog dialog(text, style, " Exit");
    // A zero-delay single shot fires once exec's loop is running, so the action meets a dialog
    // that is shown. Tying it to the dialog keeps it from firing after the dialog is gone.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        act(dialog);
    });
    dialog.exec();
    return dialog.result16();
}

const std::string kExitText = "Are you sure you wish to exit the\r\nKorvane program?\r\n";

TEST(MessageBoxDialog, ExitPromptAnswers) {
    // The first button, the second button and Escape must each give their own result.
    EXPECT_EQ(answer(kExitText, 36, [](MessageBoxDialog& d) { d.button(0)->click(); }), 6);
    EXPECT_EQ(answer(kExitText, 36, [](MessageBoxDialog& d) { d.button(1)->click(); }), 7);
    EXPECT_EQ(answer(kExitText, 36,
                     [](MessageBoxDialog& d) {
                         // Escape acts on its release, so the box is still open after the press.
                         QTest::keyPress(&d, Qt::Key_Escape);
                         EXPECT_TRUE(d.isVisible()) << "closes on release";
                         QTest::keyRelease(&d, Qt::Key_Escape);
                     }),
              2);
}

// A release whose press went elsewhere (Escape closing a menu) leaves the box open.
TEST(MessageBoxDialog, EscapeReleasedWithoutItsPressIsIgnored) {
    EXPECT_EQ(answer(kExitText, 36,
                     [](MessageBoxDialog& d) {
                         QTest::keyRelease(&d, Qt::Key_Escape);
                         EXPECT_TRUE(d.isVisible());
                         d.button(1)->click();
                     }),
              7);
}

// Long update notes: the box stays within the available area with its buttons, and
// the text scrolls.
TEST(MessageBoxDialog, ABoxTallerThanTheScreenKeepsItsButtonsOnIt) {
    // Both sizes must fit; 10000 lines is far taller than any screen.
    for (int lines : {80, 10000}) {
        SCOPED_TRACE(lines);
        std::string text;
        for (int line = 0; line < lines; ++line)
            text += "A line of the update notes\r\n";
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(answer(text, 4 + 32,
                         [&](MessageBoxDialog& d) {
                             // frameGeometry includes the window frame, so the whole window must
                             // lie within the available area.
                             EXPECT_TRUE(available.contains(d.frameGeometry()))
                                 << d.frameGeometry().y() << " " << d.frameGeometry().height();
                             EXPECT_LE(d.button(1)->geometry().bottom(), d.height());
                             const auto* scroller = d.findChild<QScrollArea*>();
                             // A positive scroll maximum shows that the text overflows and
                             // scrolls.
                             EXPECT_TRUE(scroller && scroller->verticalScrollBar()->maximum() > 0);
                             d.button(1)->click();
                         }),
                  7);
    }
}

TEST(MessageBoxDialog, LayoutInTheRealFont) {
    MessageBoxDialog dialog(kExitText, 256 + 36, " Exit");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The title given is expected back with one trailing space added.
    EXPECT_EQ(dialog.windowTitle(), " Exit ");
    EXPECT_EQ(dialog.button(0)->text(), "&Yes");
    EXPECT_EQ(dialog.button(1)->text(), "&No");
    EXPECT_TRUE(dialog.button(1)->hasFocus()) << "the second button is the default";
    const auto* text = dialog.findChild<QLabel*>("MsgText");
    ASSERT_NE(text, nullptr);
    // The text label must be at least as wide as the message's first line.
    EXPECT_GE(text->width(),
              text->fontMetrics().horizontalAdvance("Are you sure you wish to exit the"));
    // The midpoint of the two buttons' outer edges must lie within 3 pixels of the dialog's
    // centre.
    const int centre =
        (dialog.button(0)->geometry().left() + dialog.button(1)->geometry().right()) / 2;
    EXPECT_NEAR(centre, dialog.width() / 2, 3);
    EXPECT_GT(dialog.button(0)->geometry().top(), text->geometry().bottom());
    EXPECT_NE(dialog.findChild<QLabel*>("MsgIcon"), nullptr);
}

} // namespace
} // namespace korvane
