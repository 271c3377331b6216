#pragma once
// Threshold monitoring on or off, and the timer of its checks (the main form's Timer1).
// The Monitor entry's check mark says whether it is on; the tray menu, the options
// dialog and the alert balloon ask this one owner to start, pace and stop the checks.

#include "platform/Scheduler.h"
#include "state/AlertBalloonHandle.h"
#include "state/TrayMenu.h"

#include <memory>

namespace korvane {

class ThresholdMonitoring {
public:
    // The wait before the first check once monitoring is switched on.
    static constexpr int kFirstCheckDelay = 5000;
    // The pace of the checks after the first.
    static constexpr int kCheckInterval = 1000;
    // The pause after the balloon closed before the next check.
    static constexpr int kPauseAfterClose = 60000;

    ThresholdMonitoring(Scheduler& scheduler, MenuEntries& entries, AlertBalloonHandle& alerts);

    // The Monitor entry is clicked: the check mark becomes `on`; the first check comes
    // after the full wait, and switching off hides the balloon.
    void switchTo(bool on);
    // The check mark was set elsewhere (start-up, the options dialog): the checks run at
    // their current pace while it is on; off, they stop and the balloon goes.
    void followCheckMark();
    // As `followCheckMark`, with the first check after the full wait.
    void restartFromCheckMark();
    // The program ends, or a check finds monitoring off.
    void stop();
    // A check ran while monitoring is on: the next comes at the checks' pace.
    void checkAtPace();
    // The balloon closed: no check during the pause, then on as the check mark says.
    void pauseAfterClose();

    bool on() const { return entries_.checked(MenuEntry::mnuMonitor); }
    // What a test reads: whether checks are due and when the next comes.
    const Timer& timer() const { return *timer_; }

private:
    void stopAndHide();

    MenuEntries& entries_;
    AlertBalloonHandle& alerts_;
    std::unique_ptr<Timer> timer_;
};

} // namespace korvane
