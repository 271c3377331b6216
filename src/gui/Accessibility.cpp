/*
 * Hooks a factory into Qt's accessibility that gives the program's own painted widgets and dialogs
 * their roles, and builds accessible names for controls from the caption of the row they stand in.
 */
#include "gui/Accessibility.h"

#include "gui/AccessibleBar.h"
#include "gui/BalloonWindow.h"
#include "gui/MessageBoxDialog.h"
#include "gui/PopupWindow.h"
#include "gui/StatBar.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace korvane {

namespace {

// An exact match of the class name Qt passes against the name moc records for the class.
bool isClass(const QString& className, const QMetaObject& meta) {
    return className == QLatin1String(meta.className());
}

// Qt asks for each class of an object from the most derived up, so a class matched here
// is the object's own.
QAccessibleInterface* programInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Every class handled here is a widget; for anything else Qt keeps to its own interfaces.
    if (!widget)
        return nullptr;
    if (isClass(className, StatBar::staticMetaObject))
        return new AccessibleBar(static_cast<StatBar*>(widget));
    if (isClass(className, PopupWindow::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::ToolTip);
    // A balloon's role follows its alert flag as it stands when Qt builds the interface.
    if (isClass(className, BalloonWindow::staticMetaObject))
        return new QAccessibleWidget(widget, static_cast<BalloonWindow*>(widget)->isAlert()
                                                 ? QAccessible::AlertMessage
                                                 : QAccessible::Notification);
    if (isClass(className, MessageBoxDialog::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    // Returning nullptr leaves the class to Qt's other factories and its standard interfaces.
    return nullptr;
}

} // namespace

void installAccessibility() {
    // The function-local static runs the installation once; later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(programInterface);
        return true;
    }();
    (void)installed;
}

QString nameByRow(const QString& rowCaption, const QString& part) {
    QString name = rowCaption.trimmed();
    // The text is trimmed, then every trailing colon is dropped, then it is trimmed again: "CPU
    // activity :" becomes "CPU activity " and then "CPU activity".
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    name = name.trimmed();
    // An empty part gives the bare name with no trailing space.
    return part.isEmpty() ? name : name + QLatin1Char(' ') + part;
}

void nameByRow(QWidget& control, const QString& rowCaption, const QString& part) {
    control.setAccessibleName(nameByRow(rowCaption, part));
}

} // namespace korvane
