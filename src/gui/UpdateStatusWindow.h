#pragma once
// The notice shown while an update downloads: a small fixed window in the middle of
// the screen, without a close button or a taskbar entry, saying "Downloading Update File".

#include <QDialog>

namespace korvane {

class UpdateStatusWindow : public QDialog {
    Q_OBJECT
public:
    UpdateStatusWindow();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace korvane
