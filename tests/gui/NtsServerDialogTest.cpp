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

namespace korvane {
namespace {
using test::OptionsDialogTest;

TEST(NtsServerDialog, TheEntryIsCheckedAsItIsTypedAndOkTakesOnlyAServer) {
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
    QTest::keyClicks(&ask.entry(), ":0");
    EXPECT_FALSE(ask.okButton().isEnabled());
    EXPECT_FALSE(ask.server());
    QTest::keyClick(&ask.entry(), Qt::Key_Backspace);
    QTest::keyClicks(&ask.entry(), "4461");
    EXPECT_EQ(ask.server(), "nts://ntp.example.org:4461");
    EXPECT_GE(ask.hint().width(), ask.hint().sizeHint().width()) << "the hint whole";
}

// Reached with the keys, "Add…" asks on Enter; the server given is chosen and listed.
TEST_F(OptionsDialogTest, EnterOnAddAsksForAServerOfYourOwnAndChoosesIt) {
    dialog->options().selectTab(3);
    QTreeWidget& tree = dialog->serverTree();
    QTreeWidgetItem* add = nullptr;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("Add…"))
            add = *it;
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->parent()->text(0), QStringLiteral("Your NTS servers"));
    EXPECT_FALSE(add->data(0, Qt::AccessibleDescriptionRole).toString().isEmpty());
    tree.setFocus();
    tree.setCurrentItem(add);
    EXPECT_FALSE(dialog->applyButton().isEnabled()) << "selecting it only selects";
    QString asked;
    QTimer::singleShot(0, [&] {
        auto* ask = qobject_cast<NtsServerDialog*>(QApplication::activeModalWidget());
        if (!ask)
            return;
        asked = ask->windowTitle();
        QTest::keyClicks(&ask->entry(), "ntp.example.org");
        QTest::keyClick(&ask->entry(), Qt::Key_Return);
    });
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_EQ(asked, QStringLiteral("Your NTS server"));
    EXPECT_TRUE(dialog->isVisible()) << "Enter did not reach OK";
    ASSERT_NE(tree.currentItem(), nullptr);
    EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("nts://ntp.example.org"));
    EXPECT_EQ(dialog->serverNotes().item(0, 1)->text(), QStringLiteral("(your own)"));
    EXPECT_TRUE(dialog->applyButton().isEnabled());
}

} // namespace
} // namespace korvane
