// What a screen reader reads of the program's windows: every control the keyboard
// reaches has a name, the bars are progress bars with their figure and text, and the
// windows that only show a text give it.

#include "gui/Accessibility.h"
#include "gui/AboutWindow.h"
#include "gui/MessageBoxDialog.h"
#include "gui/NtsServerDialog.h"
#include "gui/OptionsDialogFixture.h"
#include "gui/PopupWindow.h"
#include "gui/QtBalloonView.h"
#include "gui/StatBar.h"
#include "platform/fake/FakeUrlOpener.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace korvane {
namespace {

// The entries of trees, tables and lists are named by their texts.
bool isEntry(QAccessible::Role role) {
    // Built once, on the first call.
    static const std::set<QAccessible::Role> entries{
        QAccessible::Cell, QAccessible::TreeItem, QAccessible::ListItem, QAccessible::ColumnHeader,
        QAccessible::RowHeader};
    return entries.count(role) > 0;
}

// Walks the accessibility tree depth first and adds a line for each focusable node that is not an
// entry and whose name is empty or only whitespace. Each line gives the class of the node's
// QObject, or "?" when it has none, and a path of child indices such as "0.2.1".
void collectUnnamed(QAccessibleInterface& node, const QString& path, QStringList& unnamed) {
    if (node.state().focusable && !isEntry(node.role()) &&
        node.text(QAccessible::Name).trimmed().isEmpty())
        unnamed << QStringLiteral("%1 at %2")
                       .arg(QString::fromUtf8(
                                node.object() ? node.object()->metaObject()->className() : "?"),
                            path);
    // Null children are skipped; the path grows by the child's index.
    for (int i = 0; i < node.childCount(); ++i)
        if (QAccessibleInterface* child = node.child(i))
            collectUnnamed(*child, path + QLatin1Char('.') + QString::number(i), unnamed);
}

// Every control of the window the keyboard can reach, on every page, without a name.
QStringList unnamedFocusables(QWidget& window) {
    QStringList unnamed;
    // The root's path is "0"; an empty list means every focusable control has a name.
    collectUnnamed(*QAccessible::queryAccessibleInterface(&window), QStringLiteral("0"), unnamed);
    return unnamed;
}

QAccessibleInterface& readerView(QObject& object) {
    // Dereferences Qt's interface without a check, so the object must be one Qt can describe.
    return *QAccessible::queryAccessibleInterface(&object);
}

// A subclass so that these tests run on the shared options fixture under their own suite name.
class OptionsDialogReadTest : public test::OptionsDialogTest {};

TEST_F(OptionsDialogReadTest, NoControlTheKeyboardReachesIsWithoutAName) {
    EXPECT_EQ(unnamedFocusables(*dialog), QStringList());
}

// A field is named by its row, or by the label that stands before it.
TEST_F(OptionsDialogReadTest, FieldsAreNamedByTheirRowOrTheirLabel) {
    // The threshold field and the bar take their names from their rows, with no trailing colon.
    EXPECT_EQ(readerView(dialog->thresholdField(0)).text(QAccessible::Name),
              QStringLiteral("CPU activity threshold"));
    EXPECT_EQ(readerView(dialog->bar(1)).text(QAccessible::Name),
              QStringLiteral("Physical memory usage"));
    for (QWidget* field : {static_cast<QWidget*>(&dialog->transLevelField()),
                           static_cast<QWidget*>(&dialog->syncDaysField())}) {
        // Labelled by its label (and by the frame it stands in, where it has one).
        const QString name = readerView(*field).text(QAccessible::Name);
        // Each field needs a Label relation to a static text whose name equals the field's own
        // name.
        const auto labels = readerView(*field).relations(QAccessible::Label);
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const auto& relation) {
            return relation.first->role() == QAccessible::StaticText &&
                   relation.first->text(QAccessible::Name) == name;
        })) << name.toStdString();
    }
    EXPECT_EQ(readerView(dialog->transLevelField()).text(QAccessible::Name),
              QStringLiteral("Level:"));
    EXPECT_EQ(readerView(dialog->syncDaysField()).text(QAccessible::Name),
              QStringLiteral("Synchronize every"));
}

TEST(AccessibilityTest, TheAboutBoxTheMessageBoxAndTheNtsServerEntryNameEveryControl) {
    FakeUrlOpener opener;
    // The About window gets stub callbacks: a message handler that always answers Ok and an update
    // action that does nothing.
    AboutWindow about(opener, {[](const std::string&, MessageStyle, const std::string&) {
                                   return MessageAnswer::Ok;
                               },
                               [] {},
                               {}});
    EXPECT_EQ(unnamedFocusables(about), QStringList());
    MessageBoxDialog box("Program options have changed.\r\nDo you wish to save the changes?\r\n",
                         35, " Korvane Options");
    EXPECT_EQ(unnamedFocusables(box), QStringList());
    // Built with no parent.
    NtsServerDialog ask(nullptr);
    EXPECT_EQ(unnamedFocusables(ask), QStringList());
}

TEST(AccessibilityTest, ABarIsAProgressBarWithItsFigureAndItsText) {
    StatBar bar;
    // nameByRow is expected to drop the row label's trailing colon, giving the name "CPU
    // activity".
    nameByRow(bar, QStringLiteral("CPU activity:"));
    bar.setValue(41);
    QAccessibleInterface& read = readerView(bar);
    EXPECT_EQ(read.role(), QAccessible::ProgressBar);
    EXPECT_EQ(read.text(QAccessible::Name), QStringLiteral("CPU activity"));
    // Until a text is set, the description is the figure as a percentage; after setText the text
    // replaces it.
    EXPECT_EQ(read.text(QAccessible::Description), QStringLiteral("41%"));
    QAccessibleValueInterface* value = read.valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 41);
    // The value interface reports a range of 0 to 100.
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 100);
    bar.setText(QStringLiteral("840 KB/s"));
    EXPECT_EQ(read.text(QAccessible::Description), QStringLiteral("840 KB/s"));
}

// The events assistive technology receives while it listens: each with the value it
// carries (-1 for none).
class Listening {
public:
    using Seen = std::vector<std::pair<QAccessible::Event, int>>;
    // Points the static seen_ at this object's list, because Qt's update handler is a plain
    // function pointer and so the lambda can capture nothing.
    Listening() {
        seen_ = &events;
        platform().setActive(true); // Qt tells only an active reader
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            // Only value-change events carry a value; every other event is recorded with -1.
            const auto* change = dynamic_cast<QAccessibleValueChangeEvent*>(event);
            seen_->emplace_back(event->type(), change ? change->value().toInt() : -1);
        });
    }
    // The handler is removed before seen_ is cleared, so no event can arrive through a null
    // pointer. The reader is switched off again for later tests.
    ~Listening() {
        QAccessible::installUpdateHandler(nullptr);
        platform().setActive(false);
        seen_ = nullptr;
    }
    Seen events;

private:
    static QPlatformAccessibility& platform() {
        return *QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    // Shared by every Listening, so only one may listen at a time.
    static inline Seen* seen_ = nullptr;
};

TEST(AccessibilityTest, ABarTellsOfEachChangeOfItsFigureOrText) {
    StatBar bar;
    Listening reader;
    bar.setValue(41);
    bar.setValue(41);
    bar.setText(QStringLiteral("840 KB/s"));
    bar.setValue(42); // the text stays
    // The first setValue(41) gives a value change and a change of description to "41%", and the
    // repeated 41 gives nothing. setText gives one description change, and setValue(42) gives only
    // a value change, since the set text remains the description.
    const Listening::Seen expected{{QAccessible::ValueChanged, 41},
                                   {QAccessible::DescriptionChanged, -1},
                                   {QAccessible::DescriptionChanged, -1},
                                   {QAccessible::ValueChanged, 42}};
    EXPECT_EQ(reader.events, expected);
}

TEST(AccessibilityTest, BalloonsAndTheMessageBoxGiveTheirTextAndTheAlertsAreAlerts) {
    QtBalloonView view({{"Tahoma", 8.25, true}, {"Courier New", 8.25, false}});
    // The CRLF in the message is expected to read back as a single "\n" in the description.
    view.showBalloon(
        1, {"CPU Activity", "Some processor\r\n12 active processes", 1, true, {7500, 6000}, {}});
    BalloonContent alert{
        "Computer Threshold Violations", "CPU activity ........ 95%", 0, true, {7500, 6000}, {}};
    // Setting alert makes this balloon read as an AlertMessage instead of a Notification.
    alert.alert = true;
    view.showBalloon(2, alert);
    // The box is given an empty title yet is expected to read " Computer Information Options" as
    // its name.
    MessageBoxDialog box("Warning:  No statistics were selected for display", 48, "");
    const struct {
        QWidget* window;
        QAccessible::Role role;
        const char* name;
        const char* description;
    } cases[] = {
        {view.window(1), QAccessible::Notification, "CPU Activity",
         "Some processor\n12 active processes"},
        {view.window(2), QAccessible::AlertMessage, "Computer Threshold Violations",
         "CPU activity ........ 95%"},
        {&box, QAccessible::AlertMessage, " Computer Information Options",
         "Warning:  No statistics were selected for display"},
    };
    for (const auto& c : cases) {
        // ASSERT ends this case before a missing window would be dereferenced.
        ASSERT_NE(c.window, nullptr) << c.name;
        QAccessibleInterface& read = readerView(*c.window);
        EXPECT_EQ(read.role(), c.role) << c.name;
        EXPECT_EQ(read.text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(read.text(QAccessible::Description), QString::fromUtf8(c.description));
    }
    // Changing the message must update the description read from the same window.
    view.setBalloonMessage(2, "CPU activity ........ 97%");
    EXPECT_EQ(readerView(*view.window(2)).text(QAccessible::Description),
              QStringLiteral("CPU activity ........ 97%"));
}

} // namespace
} // namespace korvane
