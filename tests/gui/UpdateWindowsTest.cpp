// The download notice and the update check's Qt host.

#include "gui/Fonts.h"
#include "gui/QtUpdateHost.h"
#include "gui/Twips.h"
#include "gui/UpdateStatusWindow.h"
#include "gui/WindowFrame.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(UpdateStatusWindow, ACentredNoticeWithoutCloseButtonOrTaskbarEntry) {
    UpdateStatusWindow window;
    // The window lives on the stack, so deletion on close is turned off to keep close from
    // deleting it.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    const Qt::WindowFlags flags = window.windowFlags();
    // Masking with WindowType_Mask separates the window type from the hint bits, so the comparison
    // ignores the hints tested below.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "tool windows stay off the taskbar";
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    // findChild returns the first matching label, the notice; the second label holds the progress.
    const auto* label = window.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(window.findChildren<QLabel*>().size(), 2) << "the notice and the progress";
    EXPECT_EQ(label->text(), QStringLiteral("Downloading Update File"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // Only the family is compared, since the font chosen for "MS Sans Serif" depends on which
    // fonts the platform maps it to.
    EXPECT_EQ(label->font().family(), mappedFont(QStringLiteral("MS Sans Serif"), 18).family());
    EXPECT_EQ(label->font().pointSizeF(), 18);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The notice's 720 twips and the row of the progress and the Cancel button.
    const QSize outer(twipsToPixelsX(4560, window), twipsToPixelsY(720 + 540, window));
    // Growing the client size by the frame margins gives the outer size that the designed twip
    // sizes describe.
    EXPECT_EQ(window.size().grownBy(windowFrame(window)), outer);
    const QPoint offset = window.frameGeometry().center() - window.screen()->geometry().center();
    // A Manhattan distance of up to 2 leaves room for the one-pixel rounding when a width or
    // height difference is odd.
    EXPECT_LE(offset.manhattanLength(), 2) << "centred on the screen";
}

TEST(UpdateStatusWindow, ShowsWhatArrivedAndCancelsByButtonOrEscape) {
    int cancelled = 0;
    UpdateStatusWindow window([&] { ++cancelled; });
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // 5,000,000 bytes / 1024 is 4882.8, shown as "4,882 KB": the figure is cut down, not rounded,
    // and grouped with a comma.
    window.showProgress(5'000'000);
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[1]->text(), QStringLiteral("4,882 KB received"));
    auto* cancel = window.findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(window.rect().contains(cancel->geometry())) << "inside the notice";
    cancel->click();
    EXPECT_EQ(cancelled, 1);
    // Cancel hides the notice, so it is shown again before Escape is tried as the second way to
    // cancel.
    EXPECT_FALSE(window.isVisible());
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 2);
    EXPECT_FALSE(window.isVisible());
}

// Records each box as title|style code|text and always answers Yes, so the test can see the host
// passes calls through unchanged.
class RecordingMessages : public MessageBoxes {
public:
    MessageAnswer messageBox(const std::string& text, MessageStyle style,
                             const std::string& title) override {
        shown.push_back(title + "|" + std::to_string(style.code()) + "|" + text);
        return MessageAnswer::Yes;
    }
    std::vector<std::string> shown;
};

TEST(QtUpdateHost, ShowsAndClosesTheNoticeAndPassesMessagesAndEventsOn) {
    RecordingMessages messages;
    QtUpdateHost host(messages);
    std::vector<UpdateEvent> events;
    host.onEvent = [&](UpdateEvent event) { events.push_back(event); };

    // Adding the bool counts each visible notice among all top-level widgets.
    const auto notices = [] {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<UpdateStatusWindow*>(widget) && widget->isVisible();
        return count;
    };
    int cancelled = 0;
    host.showStatus([] {});
    // The second showStatus replaces the first notice, so only one stays visible. Escape reaches
    // the later callback: the count becomes 1, while the first callback does nothing.
    host.showStatus([&] { ++cancelled; });
    EXPECT_EQ(notices(), 1) << "one notice at a time";
    // 2048 bytes / 1024 shows as "2 KB received".
    host.showProgress(2048);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* notice = qobject_cast<UpdateStatusWindow*>(widget);
            notice && notice->isVisible()) {
            EXPECT_EQ(notice->findChildren<QLabel*>().value(1)->text(),
                      QStringLiteral("2 KB received"));
            QTest::keyClick(notice, Qt::Key_Escape);
        }
    EXPECT_EQ(cancelled, 1) << "the later download's Cancel";
    host.closeStatus();
    EXPECT_EQ(notices(), 0);

    EXPECT_EQ(host.messageBox("Text", kOkInformation, " Korvane Update"), MessageAnswer::Yes);
    EXPECT_EQ(messages.shown, std::vector<std::string>{" Korvane Update|64|Text"});
    host.raised(UpdateEvent::UpdateStarted);
    EXPECT_EQ(events, std::vector<UpdateEvent>{UpdateEvent::UpdateStarted});
}

} // namespace
} // namespace korvane
