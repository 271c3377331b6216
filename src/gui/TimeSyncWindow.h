#pragma once
// The synchronisation window: title, event log, Retry, Settings and Cancel buttons
// and a status line. The run itself is TimeSyncExec's; the window shows it and
// passes the user's actions on. It deletes itself when it closes.

#include "timesync/TimeSyncExec.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;

namespace korvane {

class TimeSyncWindow : public QDialog, public TimeSyncExecView {
    Q_OBJECT
public:
    TimeSyncWindow(TimeSyncHost& host, TimeSyncServices services, RequestFlags runFlags);
    ~TimeSyncWindow() override;

    void moveTo(double leftTwips, double topTwips) override;
    void clearLog() override;
    void appendLogLine(const std::string& line) override;
    void setStatusText(const std::string& text) override;
    void showRetryAndSettings(bool shown) override;
    void setCancelCaption(const std::string& caption) override;
    void setBusyPointer(bool busy) override;
    void closeWindow() override;
    void attemptEnded(SyncAttemptResult) override {}

    QTreeWidget& log() { return *log_; }
    QStatusBar& statusBar() { return *status_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startDrag();
    void placeStatusBar();

    QLabel* title_;
    QTreeWidget* log_;
    QPushButton* retry_;
    QPushButton* settings_;
    QPushButton* cancel_;
    QStatusBar* status_;
    std::unique_ptr<TimeSyncExec> exec_;
    bool busy_ = false;
    bool unloaded_ = false;
};

} // namespace korvane
