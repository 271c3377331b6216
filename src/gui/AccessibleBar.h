#pragma once
// A StatBar as assistive technology reads it: a progress bar with its figure (0 to
// 100) as the value and the text it shows ("41%", "840 KB/s") as its description,
// since Qt's AT-SPI value carries no text.

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace korvane {

class StatBar;

class AccessibleBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleBar(StatBar* bar);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override; // the figure is the program's
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    const StatBar& bar() const;
};

} // namespace korvane
