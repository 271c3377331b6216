#include "gui/NumberBoxWidget.h"

#include "gui/Twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>

namespace korvane {

namespace {
constexpr double kMinimumHeightTwips = 255;

int shiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

QColor fromBgr(std::uint32_t color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
} // namespace

NumberBoxWidget::NumberBoxWidget(Clipboard& clipboard, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), box_(*this, clipboard, scheduler) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);
    setFocusProxy(edit_);
    setMinimumHeight(static_cast<int>(std::ceil(kMinimumHeightTwips / twipsPerPixelY(*this))));
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textEdited, this, [this] { box_.textChanged(); });
    box_.Change = [this] { emit changed(); };
}

std::string NumberBoxWidget::text() const {
    return edit_->text().toStdString();
}

void NumberBoxWidget::setText(const std::string& text) {
    edit_->setText(QString::fromStdString(text));
}

int NumberBoxWidget::selectionStart() const {
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

int NumberBoxWidget::selectionLength() const {
    return static_cast<int>(edit_->selectedText().size());
}

void NumberBoxWidget::select(int start, int length) {
    edit_->setSelection(start, length);
}

void NumberBoxWidget::setRightAligned(bool right) {
    edit_->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void NumberBoxWidget::setBoxEnabled(bool enabled) {
    edit_->setEnabled(enabled);
}

void NumberBoxWidget::setBoxLocked(bool locked) {
    edit_->setReadOnly(locked);
}

void NumberBoxWidget::setColors(std::uint32_t back, std::uint32_t fore) {
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Base, fromBgr(back));
    palette.setColor(QPalette::Text, fromBgr(fore));
    edit_->setPalette(palette);
}

void NumberBoxWidget::setSunken(bool sunken) {
    edit_->setFrame(sunken);
}

bool NumberBoxWidget::filterKey(QKeyEvent& event) {
    const int shift = shiftState(event.modifiers());
    const int key = event.key();
    box_.keyDown(key, shift);
    // Clipboard keys are the field's own, so the text never bypasses its cleaning.
    if (shift == 2 && (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V))
        return true;
    const QString typed = event.text();
    if (typed.size() != 1 || (shift & 2))
        return false;
    const int ascii = typed.front().unicode();
    // Tab and Escape belong to the dialog, Delete is editing, not typing.
    if (ascii == '\t' || ascii == 27 || ascii == 127)
        return false;
    if (ascii > 126)
        return true;
    return box_.keyPress(ascii) == 0;
}

bool NumberBoxWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return filterKey(static_cast<QKeyEvent&>(*event));
    case QEvent::KeyRelease: {
        const auto& key = static_cast<QKeyEvent&>(*event);
        box_.keyUp(key.key(), shiftState(key.modifiers()));
        break;
    }
    case QEvent::FocusIn:
        box_.focusEntered();
        break;
    case QEvent::FocusOut:
        box_.focusLeft();
        break;
    case QEvent::MouseButtonPress: {
        const auto& mouse = static_cast<QMouseEvent&>(*event);
        emit mouseDown(mouse.button(), mouse.modifiers(), mouse.position().toPoint());
        break;
    }
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<QMouseEvent&>(*event);
        emit mouseMoved(mouse.buttons(), mouse.modifiers(), mouse.position().toPoint());
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace korvane
