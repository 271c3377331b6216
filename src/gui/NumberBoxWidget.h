#pragma once
// The numeric entry field as a widget: a one-line edit whose keys, text changes and
// focus changes go through the field's logic. Being the edit itself, it is what a label
// names (QLabel::setBuddy) and what assistive technology reads. Given a stepper, Up and
// Down step its value once and Page Up and Page Down ten times, as a spin box does, so
// the arrows beside it need no focus of their own.

#include "options/NumberBox.h"

#include <QLineEdit>
#include <functional>

namespace korvane {

class NumberBoxWidget : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kPageSteps = 10;

    NumberBoxWidget(Clipboard& clipboard, Scheduler& scheduler, QWidget* parent = nullptr);

    NumberBox& box() { return box_; }
    // One step up (true) or down (false).
    void setStepper(std::function<void(bool up)> step) { step_ = std::move(step); }
    void step(bool up);

signals:
    void changed();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The edit as the field's logic sees it.
    class View : public NumberBoxView {
    public:
        explicit View(QLineEdit& edit) : edit_(edit) {}
        std::string text() const override;
        void setText(const std::string& text) override;
        int selectionStart() const override;
        int selectionLength() const override;
        void select(int start, int length) override;
        void setRightAligned(bool right) override;
        void setBoxEnabled(bool enabled) override;
        void setBoxLocked(bool locked) override;
        void setColors(std::uint32_t back, std::uint32_t fore) override;
        void setSunken(bool sunken) override;

    private:
        QLineEdit& edit_;
    };

    bool steppedBy(const QKeyEvent& event);
    bool filterKey(QKeyEvent& event);

    View view_;
    NumberBox box_;
    std::function<void(bool up)> step_;
};

} // namespace korvane
