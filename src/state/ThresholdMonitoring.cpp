/*
 * Owns the timer whose ticks ask the alert balloon for a threshold check, and keeps the timer's
 * enabled state and interval in step with the Monitor entry's check mark, which is the one record
 * of on or off.
 */
#include "state/ThresholdMonitoring.h"

namespace korvane {

ThresholdMonitoring::ThresholdMonitoring(Scheduler& scheduler, MenuEntries& entries,
                                         AlertBalloonHandle& alerts)
    : entries_(entries), alerts_(alerts), timer_(scheduler.createTimer()) {
    timer_->setInterval(kFirstCheckDelay);
    timer_->onTick([this] { alerts_.thresholdCheck(); });
}

void ThresholdMonitoring::switchTo(bool on) {
    if (on) {
        timer_->setInterval(kFirstCheckDelay);
        timer_->setEnabled(true);
    } else {
        stopAndHide();
    }
    // The mark is set after the timer; setChecked tells the menu's view only when the mark really
    // changes.
    entries_.setChecked(MenuEntry::mnuMonitor, on);
}

void ThresholdMonitoring::followCheckMark() {
    // Unlike switchTo, this leaves the interval alone, so a timer already at kCheckInterval keeps
    // ticking every second.
    if (on())
        timer_->setEnabled(true);
    else
        stopAndHide();
}

void ThresholdMonitoring::restartFromCheckMark() {
    timer_->setInterval(kFirstCheckDelay);
    followCheckMark();
}

void ThresholdMonitoring::stop() {
    timer_->setEnabled(false);
}

void ThresholdMonitoring::checkAtPace() {
    timer_->setInterval(kCheckInterval);
}

void ThresholdMonitoring::pauseAfterClose() {
    timer_->setEnabled(false);
    timer_->setInterval(kPauseAfterClose);
    if (on())
        timer_->setEnabled(true);
}

void ThresholdMonitoring::stopAndHide() {
    timer_->setEnabled(false);
    alerts_.hideAlertBalloon();
}

} // namespace korvane
