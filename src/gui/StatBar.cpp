/*
 * Paints a percentage bar: a white box with a grey frame, filled from the left with a gradient up
 * to the value, and centred text over it. The text shows the percent unless set explicitly. Each
 * setter ignores an unchanged value, and a change repaints the bar and informs assistive
 * technology.
 */
#include "gui/StatBar.h"

#include "gui/Fonts.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace korvane {

StatBar::StatBar(QWidget* parent)
    : QWidget(parent), start_(classicColour(49152)), end_(classicColour(255)) {
    setFont(mappedFont(QStringLiteral("MS Sans Serif"), 8.25));
    // Opaque paint events are safe here, as paintEvent covers every pixel of the widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatBar::setValue(int percent) {
    // Out-of-range values are clamped, so -5 becomes 0.
    percent = std::clamp(percent, 0, kMaximum);
    if (percent == value_)
        return;
    // The visible text is taken before the change, so listeners get a description event only when
    // that text differs.
    const QString shownBefore = shownText();
    value_ = percent;
    update();
    tellAssistiveTechnology(true, shownBefore);
}

void StatBar::setColours(const QColor& start, const QColor& end) {
    // Each refresh sets them again; an unchanged bar is not repainted.
    if (start == start_ && end == end_)
        return;
    start_ = start;
    end_ = end;
    update();
}

void StatBar::setText(const QString& text) {
    if (text == text_)
        return;
    const QString shownBefore = shownText();
    text_ = text;
    update();
    tellAssistiveTechnology(false, shownBefore);
}

QString StatBar::shownText() const {
    // An empty text shows the value, as in "37%".
    return text_.isEmpty() ? QString::number(value_) + QLatin1Char('%') : text_;
}

void StatBar::tellAssistiveTechnology(bool valueChanged, const QString& shownBefore) {
    if (valueChanged) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
    if (shownText() != shownBefore) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void StatBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect outer = rect();
    painter.fillRect(outer, Qt::white);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(outer.adjusted(0, 0, -1, -1));

    const QRect inner = outer.adjusted(1, 1, -1, -1);
    // Rounded to the nearest pixel: 198 px at 37 gives (7326 + 50) / 100 = 73.
    const int filled = (inner.width() * value_ + 50) / 100;
    if (filled > 0) {
        // The gradient spans the whole inner width, so a partial fill shows only its start colours
        // rather than a squeezed full gradient.
        QLinearGradient run(inner.left(), 0, inner.right(), 0);
        run.setColorAt(0, start_);
        run.setColorAt(1, end_);
        painter.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()), run);
    }
    // The system's window-text colour, whatever the palette of the window around the bar.
    painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
    painter.drawText(inner, Qt::AlignCenter, shownText());
}

} // namespace korvane
