/*
 * Checks the options dialog on each of its four pages against the fixture's fake machine. The
 * tests cover what each page shows, that controls lie whole inside their pages without
 * overlapping, that changes enable Apply, that threshold fields step, and that Escape closes the
 * dialog. Most tests run on the virtual scheduler. The last runs on the real event loop, so a
 * click queued right after typing is handled as a display server delivers it. One test also puts a
 * QtTimeSyncHost over the dialog to check where the synchronisation window opens.
 */
#include "gui/OptionsDialogFixture.h"
#include "gui/QtTimeSyncHost.h"
#include "gui/StatBar.h"
#include "gui/Twips.h"
#include "timesync/TimeSyncPlacement.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

namespace korvane {
namespace {
using test::OptionsDialogOnTheLoopTest;
using test::OptionsDialogTest;

TEST_F(OptionsDialogTest, FourTabsWithTheirPages) {
    // The title keeps its leading space.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Korvane Options"));
    ASSERT_EQ(dialog->tabs().count(), 4);
    const QStringList captions{"Options", "Statistics", "System", "Time Sync"};
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ(dialog->tabs().tabText(tab), captions[tab]);
    EXPECT_EQ(dialog->generalCheck(3).text(),
              QStringLiteral("Display splash screen during program StartUp?"));
    EXPECT_EQ(dialog->itemCheck(0).text(), QStringLiteral("CPU activity:"));
    // Row 3 is not shown, and Apply stays off until something changes.
    EXPECT_FALSE(dialog->itemCheck(3).isVisible());
    EXPECT_FALSE(dialog->applyButton().isEnabled());
    ASSERT_EQ(dialog->systemLabels().size(), 7u);
    // Label 3 joins the OS name and the kernel version from the fixture's VersionRecord on two
    // lines.
    EXPECT_EQ(dialog->systemLabels()[3].second->text(),
              QStringLiteral("Debian GNU/Linux 12\nKernel 6.1.0"));
    // There is one server, from the single line the fixture loads, and it is the chosen one.
    ASSERT_EQ(dialog->serverTree().topLevelItemCount(), 1);
    EXPECT_EQ(dialog->serverTree().currentItem()->text(0), QStringLiteral("ptbtime1.ptb.de"));
    EXPECT_EQ(dialog->serverNotes().rowCount(), 5);
}

// The box of the tray icon's figures comes last on the general page, inside it, and
// screen readers read its text as its name.
TEST_F(OptionsDialogTest, TheIconFiguresBoxComesLastInsideItsPage) {
    QCheckBox& box = dialog->generalCheck(GeneralTab::kIconFiguresCheck);
    EXPECT_EQ(box.text(), QStringLiteral("Show CPU and memory in the tray icon"));
    EXPECT_GT(box.y(), dialog->generalCheck(5).y());
    // QRect::bottom() is top + height − 1, so lying inside the parent means bottom ≤ height − 1.
    EXPECT_LE(box.geometry().bottom(), box.parentWidget()->height() - 1);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), box.text());
    // On its mark: the box is wider than its text.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(dialog->applyButton().isEnabled());
}

TEST_F(OptionsDialogTest, TheAgreementBoxFitsBelowTheScheduleAndItsClickEnablesApply) {
    dialog->options().selectTab(3);
    QCheckBox& agreement = dialog->ntsAgreementCheck();
    ASSERT_TRUE(agreement.isVisible());
    EXPECT_EQ(agreement.text(),
              QStringLiteral("Ask all NTS operators and set the clock only when most agree"));
    EXPECT_TRUE(agreement.isChecked()) << "on by default";
    // The box lies below both the Synchronize Now button and the days field.
    EXPECT_GT(agreement.y(), dialog->syncNowButton().geometry().bottom());
    EXPECT_GT(agreement.y(), dialog->syncDaysField().geometry().bottom());
    const QWidget& frame = *agreement.parentWidget();
    EXPECT_TRUE(frame.rect().contains(agreement.geometry())) << "inside its frame";
    // Its width must reach the size hint, or part of the text would not show.
    EXPECT_GE(agreement.width(), agreement.sizeHint().width()) << "its text whole";
    // The click clears the default tick, and that counts as a change.
    QTest::mouseClick(&agreement, Qt::LeftButton);
    EXPECT_FALSE(agreement.isChecked());
    EXPECT_TRUE(dialog->applyButton().isEnabled());
}

// Nothing the user needs is cut: the last row of "Statistics" lies inside its page, and
// the server details' columns are as wide as their texts.
TEST_F(OptionsDialogTest, TheStatisticsRowsAndTheServerDetailsAreWhole) {
    dialog->options().selectTab(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const QWidget& page = *dialog->tabs().currentWidget();
    // Only direct, visible children are checked, since nested widgets sit inside these.
    for (const QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible()) {
            EXPECT_LE(child->geometry().bottom(), page.height() - 1)
                << child->metaObject()->className() << " " << child->accessibleName().toStdString();
        }
    }

    const QTableWidget& notes = dialog->serverNotes();
    for (int column = 0; column < 2; ++column)
        EXPECT_GE(notes.columnWidth(column),
                  static_cast<const QAbstractItemView&>(notes).sizeHintForColumn(column))
            << column;
}

TEST_F(OptionsDialogTest, TheThresholdHeadingStandsAboveLevelAboveTheFirstField) {
    dialog->options().selectTab(1);
    QWidget* page = dialog->itemCheck(0).parentWidget();
    // Finds a label by its exact text, spaces included, and returns null if there is none.
    const auto heading = [page](const char* text) -> QLabel* {
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(text))
                return label;
        return nullptr;
    };
    QLabel* threshold = heading("Threshold");
    QLabel* level = heading("   Level   ");
    ASSERT_TRUE(threshold && level);
    EXPECT_TRUE(level->isVisible());
    // Level shares Threshold's left edge and sits between that heading and the first threshold
    // field.
    EXPECT_EQ(level->x(), threshold->x());
    EXPECT_GE(level->y(), threshold->geometry().bottom());
    EXPECT_LE(level->geometry().bottom(), dialog->thresholdField(0).y());
    EXPECT_LE(heading(" Item ")->geometry().bottom(), dialog->itemCheck(0).y());
}

TEST_F(OptionsDialogTest, ACheckBoxEnablesApplyAndTheTabShowsLiveBars) {
    dialog->options().selectTab(1);
    // 40 matches the leading figure of the fixture's MemoryStatus.
    EXPECT_EQ(dialog->bar(1).value(), 40);
    QTest::mouseClick(&dialog->itemCheck(1), Qt::LeftButton);
    EXPECT_TRUE(dialog->itemCheck(1).isChecked());
    EXPECT_TRUE(dialog->applyButton().isEnabled());
}

TEST_F(OptionsDialogTest, UpAndDownKeysStepAThreshold) {
    dialog->options().selectTab(1);
    NumberBoxWidget& field = dialog->thresholdField(0);
    field.box().setValue(37);
    const struct {
        Qt::Key key;
        const char* shown;
    } steps[] = {{Qt::Key_Up, "40"}, {Qt::Key_Up, "45"}, {Qt::Key_Down, "40"}};
    field.setFocus();
    for (const auto& step : steps) {
        QTest::keyClick(&field, step.key);
        // The expected text is turned into a number to compare with the box's value.
        EXPECT_EQ(field.box().value(), QString::fromUtf8(step.shown).toDouble()) << step.shown;
    }
}

// Faces differ between desktops: this caption measures 3 px more than its column on one
// at 96 DPI and fits on this machine's. Letter spacing widens it to the reported
// measure, so the test does not depend on the face installed here.
TEST_F(OptionsDialogTest, TheLongestItemCaptionFitsItsCheckBoxBeforeTheBar) {
    const QString caption = QStringLiteral("Battery status (unplugged):");
    // 2400 twips in pixels, which is 160 px at 96 DPI.
    const int column = twipsToPixelsX(2400, *dialog);
    QCheckBox& battery = dialog->itemCheck(6);
    // Pass 0 uses the dialog font as it is. Pass 3 widens the caption to 3 px beyond the column.
    for (const int over : {0, 3}) {
        QFont font = dialog->font();
        // Resetting the font on each pass undoes the letter spacing of the pass before.
        battery.setFont(font);
        dialog->setItemCaption(6, caption.toStdString());
        if (over) {
            // These are the pixels the text still lacks to reach column + 3. For example, column
            // 160 and hint 150 give 13, spread as 13 / 27 ≈ 0.48 px over the caption's 27
            // characters.
            const int extra = column + over - battery.sizeHint().width();
            font.setLetterSpacing(QFont::AbsoluteSpacing, double(extra) / caption.size());
            battery.setFont(font);
            // The caption is set again after the font change so the row is measured with the
            // widened text.
            dialog->setItemCaption(6, caption.toStdString());
            ASSERT_GT(battery.sizeHint().width(), column) << "the text was not widened";
        }
        EXPECT_GE(battery.width(), battery.sizeHint().width()) << "over " << over;
        // No other visible widget of the same page that starts at the box's y may overlap it.
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            if (widget != &battery && widget->parentWidget() == battery.parentWidget() &&
                widget->isVisible() && widget->y() == battery.y()) {
                EXPECT_FALSE(widget->geometry().intersects(battery.geometry()))
                    << widget->metaObject()->className();
            }
        }
    }
}

TEST_F(OptionsDialogTest, EscapeClosesWithoutAsking) {
    QTest::keyClick(dialog, Qt::Key_Escape);
    // After Escape, the Options menu entry is enabled.
    EXPECT_TRUE(entries.enabled(MenuEntry::mnuOptions));
    EXPECT_FALSE(dialog->isVisible());
}

// The synchronisation window started by "Synchronize Now" opens just below the button,
// which waits disabled until the window is gone.
TEST_F(OptionsDialogTest, TheSyncWindowOpensBelowSynchronizeNowWhileTheButtonWaits) {
    dialog->options().selectTab(3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QtTimeSyncHost host(entries, optionsWindow, [this] { return dialog.data(); });
    const auto layout = host.optionsDialog();
    ASSERT_TRUE(layout);
    const QPushButton& button = dialog->syncNowButton();
    // The button's bottom edge in global pixels, converted to twips, the unit that
    // defaultTimeSyncPosition's result is compared in.
    const double buttonBottom =
        button.mapToGlobal(QPoint(0, button.height())).y() * twipsPerPixelY(*dialog);
    // The window's top must land within one pixel, expressed in twips, of the button's bottom.
    EXPECT_NEAR(defaultTimeSyncPosition({1e6, 1e6}, layout).top, buttonBottom,
                twipsPerPixelY(*dialog));

    host.setSyncNowButtonEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    host.setSyncNowButtonEnabled(true);
    EXPECT_TRUE(button.isEnabled());
    // With no dialog to return, the host gives no layout.
    EXPECT_FALSE(QtTimeSyncHost(entries, optionsWindow, [] { return nullptr; }).optionsDialog());
}

// The click that takes the focus from a field being edited ends the editing and acts.
TEST_F(OptionsDialogOnTheLoopTest, TheFirstClickAfterTypingAThresholdActs) {
    typeThreshold(1, "7");
    // Apply is clicked while the typed 7 is still being edited. The value must reach the shared
    // choices, Apply must turn off, and the field must be formatted as 7%.
    quickClick(button(QStringLiteral("&Apply")));
    EXPECT_EQ(shared.choices.level(ItemId::fixed(1)), 7);
    EXPECT_FALSE(dialog->applyButton().isEnabled());
    EXPECT_EQ(dialog->thresholdField(1).text(), QStringLiteral("7%"));

    typeThreshold(2, "9");
    quickClick(button(QStringLiteral("&OK")));
    EXPECT_EQ(shared.choices.level(ItemId::fixed(2)), 9);
    // OK both applies the typed 9 and closes the dialog, which may also delete it.
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
}

} // namespace
} // namespace korvane
