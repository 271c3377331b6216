/*
 * Tests the splash and About windows. The splash runs on a VirtualScheduler, so its closing time
 * is checked by advancing virtual milliseconds rather than by waiting. The About window is built
 * with a FakeUrlOpener that records the links it opens, and with an About::Host whose update
 * callback the test counts. Widgets are found by object name, so these names must match the ones
 * the windows set.
 */
#include "gui/AboutWindow.h"
#include "gui/SplashWindow.h"
#include "platform/fake/FakeUrlOpener.h"
#include "platform/fake/VirtualScheduler.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(SplashWindowTest, RoundedCardThatItsTimerCloses) {
    VirtualScheduler scheduler;
    SplashWindow splash(scheduler);
    // At 96 DPI the width is 3975 * 96 / 1440 = 265 pixels and the height 2955 * 96 / 1440 = 197.
    // The tolerance of 1 covers rounding.
    const QSize size = splash.size();
    // 3975 x 2955 twips at the screen's DPI.
    EXPECT_NEAR(size.width(), 3975.0 * splash.logicalDpiX() / 1440, 1);
    EXPECT_NEAR(size.height(), 2955.0 * splash.logicalDpiY() / 1440, 1);
    const QRegion mask = splash.mask();
    // Points 2 pixels in from opposite corners fall outside the mask, while the middle of the top
    // edge and the centre fall inside.
    EXPECT_FALSE(mask.contains(QPoint(2, 2))) << "corners are cut";
    EXPECT_FALSE(mask.contains(QPoint(size.width() - 2, size.height() - 2)));
    EXPECT_TRUE(mask.contains(QPoint(size.width() / 2, 2)));
    EXPECT_TRUE(mask.contains(QPoint(size.width() / 2, size.height() / 2)));

    splash.show();
    QSignalSpy finished(&splash, &QDialog::finished);
    // 2999 ms leave the splash open and the next 1 ms closes it, so it closes at exactly 3000 ms.
    scheduler.advance(2999);
    EXPECT_EQ(finished.count(), 0);
    scheduler.advance(1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(splash.isVisible());
}

TEST(AboutWindowTest, ShowsTheTextsAndClosesOnEscapeAndOk) {
    FakeUrlOpener opener;
    int updateChecks = 0;
    const About::Host host{
        [](const std::string&, MessageStyle, const std::string&) { return MessageAnswer::Ok; },
        [&] { ++updateChecks; },
        {}};
    for (const char* closing : {"Escape", "OK"}) {
        // A QPointer goes null once the window is deleted, which is how the test sees that closing
        // destroyed it.
        QPointer<AboutWindow> about = new AboutWindow(opener, host);
        about->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
        EXPECT_EQ(about->windowTitle(), "Korvane About ");
        EXPECT_EQ(about->findChild<QLabel*>("lblTitle")->text(), "Korvane");
        EXPECT_TRUE(about->findChild<QLabel*>("lblVersion")->text().startsWith("Version "));
        auto* update = about->findChild<QPushButton*>("cmdSysInfo");
        EXPECT_EQ(update->text(), "Update Check");
        update->click();
        if (std::string(closing) == "Escape")
            QTest::keyClick(about, Qt::Key_Escape);
        else
            about->findChild<QPushButton*>("cmdOK")->click();
        // Delivering the posted deferred deletions now lets a deleteLater from closing take effect
        // before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(about.isNull()) << closing;
    }
    // One update check was made in each of the two rounds.
    EXPECT_EQ(updateChecks, 2);
}

// Tab goes round the two links and the two buttons, each once; Enter opens a link.
TEST(AboutWindowTest, TheLinksAreReachedByTabAndOpenOnEnter) {
    FakeUrlOpener opener;
    AboutWindow about(opener, {[](const std::string&, MessageStyle, const std::string&) {
                                   return MessageAnswer::Ok;
                               },
                               [] {},
                               {}});
    about.show();
    QApplication::setActiveWindow(&about);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    QWidget* email = about.findChild<QLabel*>("EmailLink");
    QWidget* web = about.findChild<QLabel*>("WebLink");
    QWidget* ok = about.findChild<QPushButton*>("cmdOK");
    // Starting from OK, four Tabs must visit the email link, the web link, the update button and
    // then OK again.
    ok->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected{email, web, about.findChild<QPushButton*>("cmdSysInfo"),
                                         ok};
    EXPECT_EQ(visited, expected);
    web->setFocus(Qt::TabFocusReason);
    QTest::keyClick(web, Qt::Key_Return);
    ASSERT_EQ(opener.opened.size(), 1u);
    // rfind at position 0 checks that the opened link begins with "http".
    EXPECT_EQ(opener.opened[0].rfind("http", 0), 0u) << opener.opened[0];
}

} // namespace
} // namespace korvane
