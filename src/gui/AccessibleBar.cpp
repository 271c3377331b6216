/*
 * Presents a StatBar to assistive technology as a progress bar whose value interface reads the
 * bar's figure on a fixed scale from 0 to StatBar::kMaximum, and whose description is the text the
 * bar shows.
 */
#include "gui/AccessibleBar.h"

#include "gui/StatBar.h"

namespace korvane {

AccessibleBar::AccessibleBar(StatBar* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

const StatBar& AccessibleBar::bar() const {
    return *static_cast<const StatBar*>(widget());
}

void* AccessibleBar::interface_cast(QAccessible::InterfaceType type) {
    // Qt reaches the value interface only through this cast; without it the bar would expose no
    // value.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleBar::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Description)
        return bar().shownText();
    return QAccessibleWidget::text(kind);
}

QVariant AccessibleBar::currentValue() const {
    return bar().value();
}

// Assistive technology cannot change the figure, so writes are ignored.
void AccessibleBar::setCurrentValue(const QVariant&) {}

QVariant AccessibleBar::maximumValue() const {
    return StatBar::kMaximum;
}

QVariant AccessibleBar::minimumValue() const {
    return 0;
}

QVariant AccessibleBar::minimumStepSize() const {
    return 1;
}

} // namespace korvane
