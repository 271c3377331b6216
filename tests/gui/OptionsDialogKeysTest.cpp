// The options dialog with the keyboard alone: Tab and Shift+Tab go round every control
// of the page showing and the buttons, each once, with no trap; Ctrl+Tab turns the
// pages from anywhere; the tab strip hands the focus on; the fields step on their keys
// and Enter in a field presses OK.

#include "gui/OptionsDialogFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace korvane {
namespace {

// How a failure names the controls: by the names a screen reader reads.
std::string said(const std::vector<QWidget*>& controls) {
    // Lists each control as [name] in the order visited, with ? where Qt has no accessible
    // interface for it.
    std::string list;
    for (QWidget* control : controls) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control);
        list +=
            "[" + (read ? read->text(QAccessible::Name).toStdString() : std::string("?")) + "] ";
    }
    return list;
}

class OptionsDialogKeysTest : public test::OptionsDialogTest {
protected:
    void SetUp() override {
        OptionsDialogTest::SetUp();
        // Key clicks reach the focus widget only when its window is active, so every test waits
        // for the dialog to be active.
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }

    static QWidget* focused() { return QApplication::focusWidget(); }
    // Sends the key to whatever holds the focus, as a keyboard would, not to a chosen widget.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(focused(), key, modifiers);
    }
    void showTab(int tab) {
        dialog->tabs().setCurrentIndex(tab);
        QApplication::processEvents();
    }

    // The controls the focus visits, one key after the other, from the focused one
    // until it comes back; a list that never comes back ends in a trap.
    static std::vector<QWidget*> round(Qt::KeyboardModifiers modifiers = {}) {
        std::vector<QWidget*> visited{focused()};
        // The walk is bounded at 100 presses. The control it returns to is not added again, so A →
        // B → C → A gives [A, B, C].
        for (int i = 0; i < 100; ++i) {
            press(Qt::Key_Tab, modifiers);
            if (focused() == visited.front())
                return visited;
            visited.push_back(focused());
        }
        // ADD_FAILURE does not stop the test, so the comparison that follows still prints the
        // controls visited.
        ADD_FAILURE() << "the focus never came back";
        return visited;
    }

    std::vector<QWidget*> buttons() {
        return {&dialog->okButton(), &dialog->cancelButton(), &dialog->applyButton()};
    }
    std::vector<QWidget*> generalPage() {
        std::vector<QWidget*> page;
        // This is the expected Tab order of the general check boxes, by index. The level field
        // comes right after check box 7, which enables it.
        for (const int index : {0, 3, 8, 1, 2, 7, 9, 6, 4, 5, 10}) {
            page.push_back(&dialog->generalCheck(index));
            if (index == 7)
                page.push_back(&dialog->transLevelField());
        }
        return page;
    }
};

std::vector<QWidget*> joined(std::vector<QWidget*> first, const std::vector<QWidget*>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<QWidget*> reversedFrom(std::vector<QWidget*> forward) {
    // The start stays first and the rest are reversed, matching Shift+Tab from the same start: [A,
    // B, C] becomes [A, C, B].
    std::reverse(forward.begin() + 1, forward.end());
    return forward;
}

TEST_F(OptionsDialogKeysTest, TabGoesRoundEveryControlOfEachPageOnceEitherWay) {
    // Every control enabled: the level field needs its check box, the days field its own,
    // Apply a change.
    QTest::mouseClick(&dialog->generalCheck(7), Qt::LeftButton);
    showTab(3);
    QTest::mouseClick(&dialog->syncAtStartCheck(), Qt::LeftButton);
    ASSERT_TRUE(dialog->applyButton().isEnabled());

    std::vector<QWidget*> items;
    for (const int row : {0, 1, 2, 7, 8, 9, 10, 11}) // no resources on Linux, no battery, no sensor
        items.insert(items.end(), {&dialog->itemCheck(row), &dialog->thresholdField(row)});
    // The tab bar inside the QTabWidget. It appears only in the round for tab 3, which starts on
    // it.
    QTabBar& strip = *dialog->tabs().findChild<QTabBar*>();
    // Each page starts on its first control, or on OK for the System page, which per its list has
    // nothing else in the Tab order. Every list ends with OK, Cancel and Apply.
    const struct {
        int tab;
        QWidget* first;
        std::vector<QWidget*> expected;
    } cases[] = {
        {0, &dialog->generalCheck(0), joined(generalPage(), buttons())},
        {1, &dialog->itemCheck(0), joined(items, buttons())},
        {2, &dialog->okButton(), buttons()},
        {3, &strip,
         joined({&strip, &dialog->serverTree(), &dialog->serverNotes(), &dialog->syncAtStartCheck(),
                 &dialog->syncDaysField(), &dialog->syncNowButton(), &dialog->ntsAgreementCheck()},
                buttons())},
    };
    for (const auto& c : cases) {
        showTab(c.tab);
        // TabFocusReason gives the focus as Tab would, so the round begins the way a keyboard
        // user's would.
        c.first->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), c.first) << "tab " << c.tab;
        const auto forward = round();
        EXPECT_EQ(forward, c.expected)
            << "Tab on tab " << c.tab << ": " << said(forward) << "\nexpected " << said(c.expected);
        const auto backward = round(Qt::ShiftModifier);
        // Shift+Tab from the same start must visit the same controls in reverse.
        EXPECT_EQ(backward, reversedFrom(c.expected))
            << "Shift+Tab on tab " << c.tab << ": " << said(backward);
    }
}

TEST_F(OptionsDialogKeysTest, CtrlTabTurnsThePagesFromAnywhereAndFocusesTheirFirstControl) {
    // Ctrl+Tab wraps from the last page to the first, and Ctrl+Shift+Tab from the first to the
    // last. Each lands on the page's first control, never on the tab strip.
    const struct {
        int tab;
        QWidget* from;
        Qt::KeyboardModifiers modifiers;
        int expectedTab;
        QWidget* expectedFocus;
    } cases[] = {
        {0, &dialog->okButton(), Qt::ControlModifier, 1, &dialog->itemCheck(0)},
        {1, &dialog->thresholdField(1), Qt::ControlModifier, 2, &dialog->okButton()},
        {2, &dialog->cancelButton(), Qt::ControlModifier, 3, &dialog->serverTree()},
        {3, &dialog->serverNotes(), Qt::ControlModifier, 0, &dialog->generalCheck(0)},
        {0, &dialog->generalCheck(5), Qt::ControlModifier | Qt::ShiftModifier, 3,
         &dialog->serverTree()},
    };
    for (const auto& c : cases) {
        showTab(c.tab);
        c.from->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab, c.modifiers);
        EXPECT_EQ(dialog->tabs().currentIndex(), c.expectedTab) << "from tab " << c.tab;
        EXPECT_EQ(focused(), c.expectedFocus) << "from tab " << c.tab << ": " << said({focused()})
                                              << " not " << said({c.expectedFocus});
    }
}

TEST_F(OptionsDialogKeysTest, FieldsStepOnTheirKeysAndTheirArrowsTakeNoFocus) {
    showTab(0);
    QTest::mouseClick(&dialog->generalCheck(7), Qt::LeftButton);
    showTab(3);
    QTest::mouseClick(&dialog->syncAtStartCheck(), Qt::LeftButton);
    // The level steps by 1 and 10 (75 → 76 on Up, 75 → 65 on PageDown), and the days likewise (7 →
    // 6, 7 → 17). From 37, the threshold goes to 40 on Up and 85 on PageUp.
    const struct {
        int tab;
        NumberBoxWidget* field;
        double before;
        Qt::Key key;
        double after;
    } cases[] = {
        {0, &dialog->transLevelField(), 75, Qt::Key_Up, 76},
        {0, &dialog->transLevelField(), 75, Qt::Key_PageDown, 65},
        {1, &dialog->thresholdField(0), 37, Qt::Key_Up, 40},
        {1, &dialog->thresholdField(0), 37, Qt::Key_PageUp, 85},
        {3, &dialog->syncDaysField(), 7, Qt::Key_PageUp, 17},
        {3, &dialog->syncDaysField(), 7, Qt::Key_Down, 6},
    };
    for (const auto& c : cases) {
        showTab(c.tab);
        // Each case sets its own start value, so no case builds on the one before.
        c.field->box().setValue(c.before);
        c.field->setFocus(Qt::TabFocusReason);
        press(c.key);
        EXPECT_EQ(c.field->box().value(), c.after) << c.before << " key " << c.key;
    }
    // A tool button with Qt::NoFocus is passed over by Tab, so none of these arrows shows up in
    // the rounds.
    for (QToolButton* arrow : dialog->findChildren<QToolButton*>()) {
        if (qobject_cast<QTabBar*>(arrow->parentWidget())) // the strip's own scroll arrows
            continue;
        EXPECT_EQ(arrow->focusPolicy(), Qt::NoFocus) << arrow->accessibleName().toStdString();
    }
}

TEST_F(OptionsDialogKeysTest, EnterInAFieldEndsItsEditingAndPressesOk) {
    showTab(1);
    NumberBoxWidget& field = dialog->thresholdField(1);
    field.setFocus(Qt::TabFocusReason);
    // 250 exceeds the threshold's limit. Return must end the editing, which clamps the value to
    // 100, before OK applies it.
    QTest::keyClicks(&field, "250");
    press(Qt::Key_Return);
    EXPECT_EQ(shared.choices.level(ItemId::fixed(1)), 100)
        << "the field's limit, as leaving it gives";
    // The dialog may have deleted itself, which the QPointer shows as null.
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
}

TEST_F(OptionsDialogKeysTest, ARowWithoutItsItemTakesNoFocus) {
    showTab(1);
    // Row 6 is off because the fixture reports no battery, but its bar stays shown.
    EXPECT_FALSE(dialog->itemCheck(6).isEnabled()) << "no battery";
    EXPECT_FALSE(dialog->thresholdField(6).isEnabled());
    EXPECT_TRUE(dialog->bar(6).isVisible());
}

} // namespace
} // namespace korvane
