#pragma once
// The numeric entry field as a widget: a one-line edit whose keys, text changes and
// focus changes go through the field's logic.

#include "options/NumberBox.h"

#include <QLineEdit>
#include <QWidget>

namespace korvane {

class NumberBoxWidget : public QWidget, public NumberBoxView {
    Q_OBJECT
public:
    NumberBoxWidget(Clipboard& clipboard, Scheduler& scheduler, QWidget* parent = nullptr);

    NumberBox& box() { return box_; }
    QLineEdit& edit() { return *edit_; }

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

signals:
    void changed();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filterKey(QKeyEvent& event);

    QLineEdit* edit_;
    NumberBox box_;
};

} // namespace korvane
