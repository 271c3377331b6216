#include "gui/NtsServerDialog.h"
#include "gui/OptionsDialogFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {
using test::OptionsDialogTest;

TEST(NtsServerDialog, TheEntryIsCheckedAsItIsTypedAndOkTakesOnlyAServer) {
    // Built with no parent.
    NtsServerDialog ask(nullptr);
    ask.show();
    EXPECT_EQ(ask.hint().text(), QStringLiteral("Type HOST or HOST:PORT (port 4460 when none "
                                                "is given)."));
    EXPECT_FALSE(ask.okButton().isEnabled());
    EXPECT_EQ(ask.entry().accessibleName(), QStringLiteral("Server"));
    QTest::keyClicks(&ask.entry(), "ntp.example.org");
    EXPECT_EQ(ask.hint().text(),
              QStringLiteral("Keys are exchanged with ntp.example.org on TCP port 4460."));
    EXPECT_EQ(ask.entry().accessibleDescription(), ask.hint().text());
    EXPECT_TRUE(ask.okButton().isEnabled());
    // Port 0 disables OK, and server() then gives nothing.
    QTest::keyClicks(&ask.entry(), ":0");
    EXPECT_FALSE(ask.okButton().isEnabled());
    EXPECT_FALSE(ask.server());
    // Backspace removes the "0", leaving "ntp.example.org:", to which 4461 is added.
    QTest::keyClick(&ask.entry(), Qt::Key_Backspace);
    QTest::keyClicks(&ask.entry(), "4461");
    // The given port replaces the default 4460 in the address.
    EXPECT_EQ(ask.server(), "nts://ntp.example.org:4461");
    EXPECT_GE(ask.hint().width(), ask.hint().sizeHint().width()) << "the hint whole";
}

// "Add…" asks on Enter or a click (reaching it with the keys only selects it); the
// server given is chosen, listed and described as the user's own.
TEST_F(OptionsDialogTest, AddAsksOnEnterOrAClickForAServerOfYourOwnAndChoosesIt) {
    // The server tree is on the tab with index 3.
    dialog->options().selectTab(3);
    QTreeWidget& tree = dialog->serverTree();
    // The click case searches again for Add… after the Enter case has added a server.
    const auto addEntry = [&]() -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->text(0) == QStringLiteral("Add…"))
                return *it;
        return nullptr;
    };
    QTreeWidgetItem* add = addEntry();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->parent()->text(0), QStringLiteral("Your NTS servers"));
    EXPECT_FALSE(add->data(0, Qt::AccessibleDescriptionRole).toString().isEmpty());
    tree.setFocus();
    tree.setCurrentItem(add);
    // Moving onto Add… makes no change, so Apply stays disabled.
    EXPECT_FALSE(dialog->applyButton().isEnabled()) << "selecting it only selects";

    const struct {
        const char* how;
        const char* typed;
        std::function<void()> ask;
    } cases[] = {
        {"Enter", "ntp.example.org", [&] { QTest::keyClick(&tree, Qt::Key_Return); }},
        {"a click", "[::1]:4461",
         [&] {
             QTreeWidgetItem* entry = addEntry();
             tree.scrollToItem(entry);
             QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                               tree.visualItemRect(entry).center());
             QApplication::processEvents();
         }},
    };
    for (const auto& c : cases) {
        // Answers the question as soon as it is asked.
        QString asked;
        QTimer answer;
        answer.setInterval(0);
        // At zero interval the timer keeps firing, inside the question's modal loop as well, until
        // an NtsServerDialog is the active modal widget. It then stops and answers it.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* ask = qobject_cast<NtsServerDialog*>(QApplication::activeModalWidget());
            if (!ask)
                return;
            answer.stop();
            asked = ask->windowTitle();
            QTest::keyClicks(&ask->entry(), c.typed);
            // Return in the entry accepts it and closes the question.
            QTest::keyClick(&ask->entry(), Qt::Key_Return);
        });
        answer.start();
        c.ask();
        EXPECT_EQ(asked, QStringLiteral("Your NTS server")) << c.how;
        EXPECT_TRUE(dialog->isVisible()) << c.how << " did not reach OK";
        ASSERT_NE(tree.currentItem(), nullptr) << c.how;
        EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("nts://") + c.typed) << c.how;
        EXPECT_EQ(dialog->serverNotes().item(0, 1)->text(), QStringLiteral("(your own)")) << c.how;
        // Adding a server counts as a change, which enables Apply.
        EXPECT_TRUE(dialog->applyButton().isEnabled()) << c.how;
    }
}

} // namespace
} // namespace korvane
