#pragma once
// What the synchronisation window shows; the window forwards its user events to
// TimeSyncExec.

#include <string>

namespace korvane {

enum class SyncAttemptResult {
    Finished,           // the server answered; the close countdown runs
    Failed,             // no answer or no way to send; the retry countdown runs
    EndedWithoutResult, // unresolvable name, rejected reply, clock not set
};

class TimeSyncExecView {
public:
    virtual ~TimeSyncExecView() = default;
    virtual void moveTo(double leftTwips, double topTwips) = 0;
    virtual void clearLog() = 0;
    // Appends a line to the event log and scrolls it into view.
    virtual void appendLogLine(const std::string& line) = 0;
    virtual void setStatusText(const std::string& text) = 0;
    // The Retry and Settings buttons, shown and enabled or hidden and disabled.
    virtual void showRetryAndSettings(bool shown) = 0;
    virtual void setCancelCaption(const std::string& caption) = 0;
    virtual void setBusyPointer(bool busy) = 0;
    virtual void closeWindow() = 0;
    virtual void attemptEnded(SyncAttemptResult result) = 0;
};

} // namespace korvane
