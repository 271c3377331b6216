#pragma once
// The notice shown while an update downloads: a small fixed window in the middle of
// the screen, without a close button or a taskbar entry, saying "Downloading Update File",
// with how much has arrived and a Cancel button that stops the download.

#include <QDialog>
#include <cstdint>
#include <functional>

class QLabel;

namespace korvane {

class UpdateStatusWindow : public QDialog {
    Q_OBJECT
public:
    explicit UpdateStatusWindow(std::function<void()> cancel = {});
    void setCancel(std::function<void()> cancel) { cancel_ = std::move(cancel); }
    // "1,234 KB received".
    void showProgress(std::uint64_t received);

protected:
    void showEvent(QShowEvent* event) override;
    // Escape, Cancel and closing (also by the program's end) stop the download.
    void reject() override;

private:
    std::function<void()> cancel_;
    QLabel* progress_ = nullptr;
};

} // namespace korvane
