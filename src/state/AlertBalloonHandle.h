#pragma once
// The threshold alert balloon and its check, as the tray controller's timer runs it and
// the windows that change the thresholds hide it. Do-nothing defaults let a test
// implement only what it watches.

namespace korvane {

class AlertBalloonHandle {
public:
    virtual ~AlertBalloonHandle() = default;
    virtual void thresholdCheck() {}
    virtual void hideAlertBalloon() {}
};

} // namespace korvane
