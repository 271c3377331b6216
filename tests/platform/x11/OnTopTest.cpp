#include "platform/x11/OnTop.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(OnTop, TogglesTheBandAndKeepsPlaceAndVisibility) {
    QWidget window;
    window.setGeometry(100, 120, 200, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();

    setOnTop(window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);

    setOnTop(window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);

    window.hide();
    setOnTop(window, true);
    EXPECT_FALSE(window.isVisible()) << "a hidden window stays hidden";
}

} // namespace
} // namespace korvane
