/*
 * Joins a QLineEdit to the NumberBox logic. The nested View lets the box read and set the edit's
 * text, selection, alignment, state and colours. The event handlers report keys, focus changes and
 * user edits to the box before the edit handles them. filterKey decides for each key press whether
 * the edit still sees it: stepping keys and Ctrl+C, X and V are swallowed, and a typed character
 * passes only when keyPress returns non-zero. Mouse presses and moves are passed on as signals.
 */
#include "gui/NumberBoxWidget.h"

#include "gui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

namespace korvane {

namespace {
// In twips. It is rounded up to whole pixels, so the minimum height is never below it.
constexpr double kMinimumHeightTwips = 255;

int shiftState(Qt::KeyboardModifiers modifiers) {
    // Bit flags: 1 is Shift, 2 is Ctrl, 4 is Alt. Example: Ctrl+Shift gives 3, so the Ctrl-only
    // test (shift == 2) in filterKey does not match it.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

QColor fromBgr(std::uint32_t color) {
    // The colour word holds red in its lowest byte, then green, then blue. Example: 0x0000FF gives
    // pure red.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
} // namespace

NumberBoxWidget::NumberBoxWidget(Clipboard& clipboard, Scheduler& scheduler, QWidget* parent)
    : QLineEdit(parent), view_(*this), box_(view_, clipboard, scheduler) {
    setMinimumHeight(static_cast<int>(std::ceil(kMinimumHeightTwips / twipsPerPixelY(*this))));
    // textEdited fires for user edits only, not for setText, so text that the box writes back
    // through View::setText does not come back to it as a change.
    connect(this, &QLineEdit::textEdited, this, [this] { box_.textChanged(); });
    // Whenever the box calls Change, the widget emits its changed signal.
    box_.Change = [this] { emit changed(); };
}

std::string NumberBoxWidget::View::text() const {
    return edit_.text().toStdString();
}

void NumberBoxWidget::View::setText(const std::string& text) {
    edit_.setText(QString::fromStdString(text));
}

int NumberBoxWidget::View::selectionStart() const {
    // With no selection, the cursor position is the start, and selectionLength gives 0.
    return edit_.hasSelectedText() ? edit_.selectionStart() : edit_.cursorPosition();
}

int NumberBoxWidget::View::selectionLength() const {
    return static_cast<int>(edit_.selectedText().size());
}

void NumberBoxWidget::View::select(int start, int length) {
    edit_.setSelection(start, length);
}

void NumberBoxWidget::View::setRightAligned(bool right) {
    edit_.setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void NumberBoxWidget::View::setBoxEnabled(bool enabled) {
    edit_.setEnabled(enabled);
}

void NumberBoxWidget::View::setBoxLocked(bool locked) {
    edit_.setReadOnly(locked);
}

// A disabled field keeps the style's greyed look, so that it reads as out of use.
void NumberBoxWidget::View::setColors(std::uint32_t back, std::uint32_t fore) {
    QPalette palette = edit_.palette();
    // Only the Active and Inactive groups get the colours; the Disabled group keeps the style's.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, fromBgr(back));
        palette.setColor(group, QPalette::Text, fromBgr(fore));
    }
    edit_.setPalette(palette);
}

void NumberBoxWidget::View::setSunken(bool sunken) {
    edit_.setFrame(sunken);
}

void NumberBoxWidget::step(bool up) {
    if (step_)
        step_(up);
}

bool NumberBoxWidget::steppedBy(const QKeyEvent& event) {
    // With no stepper, or with Ctrl or Alt held, the key is left to the edit.
    if (!step_ || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int key = event.key();
    // Up and Down step once, Page Up and Page Down step kPageSteps times, and any other key does
    // not step.
    const int times = key == Qt::Key_Up || key == Qt::Key_Down           ? 1
                      : key == Qt::Key_PageUp || key == Qt::Key_PageDown ? kPageSteps
                                                                         : 0;
    const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
    for (int i = 0; i < times; ++i)
        step_(up);
    return times > 0;
}

bool NumberBoxWidget::filterKey(QKeyEvent& event) {
    const int shift = shiftState(event.modifiers());
    const int key = event.key();
    // keyDown is reported for every key, including keys swallowed further down.
    box_.keyDown(key, shift);
    if (steppedBy(event))
        return true;
    // Clipboard keys are the field's own, so the text never bypasses its cleaning.
    if (shift == 2 && (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V))
        return true;
    const QString typed = event.text();
    // Only a single typed character without Ctrl goes on toward keyPress. Every other key falls
    // through to the edit.
    if (typed.size() != 1 || (shift & 2))
        return false;
    const int ascii = typed.front().unicode();
    // Tab, Enter and Escape belong to the dialog, Delete is editing, not typing.
    if (ascii == '\t' || ascii == '\r' || ascii == '\n' || ascii == 27 || ascii == 127)
        return false;
    // Characters beyond ASCII are swallowed without reaching the box.
    if (ascii > 126)
        return true;
    // A zero from keyPress drops the character. Any other value lets the edit handle the original
    // event.
    return box_.keyPress(ascii) == 0;
}

void NumberBoxWidget::keyPressEvent(QKeyEvent* event) {
    if (filterKey(*event))
        return;
    QLineEdit::keyPressEvent(event);
}

void NumberBoxWidget::keyReleaseEvent(QKeyEvent* event) {
    // Every release is reported to the box, unfiltered, before the edit handles it.
    box_.keyUp(event->key(), shiftState(event->modifiers()));
    QLineEdit::keyReleaseEvent(event);
}

void NumberBoxWidget::focusInEvent(QFocusEvent* event) {
    box_.focusEntered();
    QLineEdit::focusInEvent(event);
}

void NumberBoxWidget::focusOutEvent(QFocusEvent* event) {
    box_.focusLeft();
    QLineEdit::focusOutEvent(event);
}

void NumberBoxWidget::mousePressEvent(QMouseEvent* event) {
    // The position is in the widget's own coordinates, rounded to whole pixels.
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    QLineEdit::mousePressEvent(event);
}

void NumberBoxWidget::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->buttons(), event->modifiers(), event->position().toPoint());
    QLineEdit::mouseMoveEvent(event);
}

} // namespace korvane
