#include "gui/AboutWindow.h"
#include "gui/SplashWindow.h"
#include "platform/fake/FakeUrlOpener.h"
#include "platform/fake/VirtualScheduler.h"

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
    const QSize size = splash.size();
    // 3975 x 2955 twips at the screen's DPI.
    EXPECT_NEAR(size.width(), 3975.0 * splash.logicalDpiX() / 1440, 1);
    EXPECT_NEAR(size.height(), 2955.0 * splash.logicalDpiY() / 1440, 1);
    const QRegion mask = splash.mask();
    EXPECT_FALSE(mask.contains(QPoint(2, 2))) << "corners are cut";
    EXPECT_FALSE(mask.contains(QPoint(size.width() - 2, size.height() - 2)));
    EXPECT_TRUE(mask.contains(QPoint(size.width() / 2, 2)));
    EXPECT_TRUE(mask.contains(QPoint(size.width() / 2, size.height() / 2)));

    splash.show();
    QSignalSpy finished(&splash, &QDialog::finished);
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(about.isNull()) << closing;
    }
    EXPECT_EQ(updateChecks, 2);
}

} // namespace
} // namespace korvane
