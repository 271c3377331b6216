/*
 * Drives a NumberBoxWidget inside a shown window, moving keyboard focus between it and a plain
 * QLineEdit. The tests check how the field filters typed and pasted text, how it formats and
 * aligns its value once focus leaves, and how tall it stays. The fixture gives the field a
 * QtClipboard and a QtScheduler and counts its changed signals. Each test starts with the focus on
 * the other edit, so enter() and leave() produce real focus-in and focus-out events.
 */
#include "gui/NumberBoxWidget.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtScheduler.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace korvane {
namespace {

class NumberBoxWidgetTest : public testing::Test {
protected:
    // These are declared before window so they outlive it. Members are destroyed in reverse order,
    // so the window and the field it parents go first.
    QtClipboard clipboard;
    QtScheduler scheduler;
    QWidget window;
    NumberBoxWidget* field = new NumberBoxWidget(clipboard, scheduler, &window);
    QLineEdit* other = new QLineEdit(&window);
    int changes = 0;

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        QObject::connect(field, &NumberBoxWidget::changed, [this] { ++changes; });
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        leave(); // activation focuses the first field
    }

    void enter() {
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // An ASSERT in a void helper records a fatal failure but returns only from the helper, so
        // the calling test carries on after it.
        ASSERT_TRUE(field->hasFocus());
    }
    void leave() {
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_FALSE(field->hasFocus());
    }
};

TEST_F(NumberBoxWidgetTest, TypedTextIsFilteredAndFormattedOnLeaving) {
    field->box().setValue("");
    EXPECT_EQ(field->text(), "0.00");
    EXPECT_TRUE(field->alignment() & Qt::AlignRight);
    changes = 0;
    enter();
    EXPECT_EQ(field->selectedText(), "0.00");
    EXPECT_TRUE(field->alignment() & Qt::AlignLeft);
    // The letter and the second point are dropped as they are typed, which leaves 12.34 with the
    // point kept once.
    QTest::keyClicks(field, "1a2.3.4");
    EXPECT_EQ(field->text(), "12.34");
    EXPECT_EQ(changes, 4) << "after 1, 2, 3 and 4, not after the point";
    leave();
    EXPECT_EQ(field->text(), "12.34");
    EXPECT_TRUE(field->alignment() & Qt::AlignRight);
    EXPECT_EQ(field->box().value(), 12.34);
}

TEST_F(NumberBoxWidgetTest, PercentFieldClampsAndPastesClean) {
    field->box().setFormat("##0%");
    field->box().setMaxValue("100");
    field->box().setUseMaxMinValues(true);
    field->box().setValue(40);
    EXPECT_EQ(field->text(), "40%");
    enter();
    QTest::keyClicks(field, "250");
    EXPECT_EQ(field->text(), "250");
    leave();
    EXPECT_EQ(field->text(), "100%");

    enter();
    clipboard.setText("-7.5y");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Per this expectation, the paste keeps only what the whole-number percent format allows of
    // -7.5y. The limits apply only on leaving, as 250 showed above.
    EXPECT_EQ(field->text(), "-7%");
    leave();
    EXPECT_EQ(field->text(), "0%") << "below the minimum of 0";
}

TEST_F(NumberBoxWidgetTest, IsAtLeastTheMinimumHeight) {
    // This is 255 twips in pixels at the field's vertical DPI, rounded up. At 96 DPI, 255 × 96 /
    // 1440 = 17.
    const int minimum = static_cast<int>(std::ceil(255.0 * field->logicalDpiY() / 1440.0));
    // Asking for a height of 2 px must not take the field below that minimum.
    field->resize(field->width(), 2);
    EXPECT_GE(field->minimumHeight(), minimum);
}

} // namespace
} // namespace korvane
