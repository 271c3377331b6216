#pragma once
// The program's message box as a modal dialog laid out by the message-box logic.
// Assistive technology reads it as an alert whose description is its text.

#include <QDialog>
#include <string>

class QPushButton;

namespace korvane {

class MessageBoxDialog : public QDialog {
    Q_OBJECT
public:
    MessageBoxDialog(const std::string& text, int style, const std::string& title,
                     QWidget* parent = nullptr);
    // The code of the closing button (6 Yes, 7 No, 2 Cancel or Escape ...).
    int result16() const { return result_; }
    QPushButton* button(int index) const;

    // Shows the message modally and returns the closing button's code.
    static int MessageBoxDisplay(const std::string& text, int style, const std::string& title);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int result_ = 0;
    int defaultButton_ = -1;
    bool escapePressed_ = false;
    std::vector<QPushButton*> buttons_;
};

} // namespace korvane
