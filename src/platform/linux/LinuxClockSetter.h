#pragma once
// Sets the clock with clock_settime when the process may (CAP_SYS_TIME); otherwise asks
// systemd-timedated over the system bus, which lets the desktop ask for the
// administrator's password. Runs on a thread of its own and posts the outcome.

#include "platform/ClockSetter.h"
#include "platform/Scheduler.h"
#include "platform/linux/PostBack.h"

#include <memory>
#include <string_view>

namespace korvane {

class LinuxClockSetter : public ClockSetter {
public:
    // `scheduler` must accept posts from any thread.
    explicit LinuxClockSetter(Scheduler& scheduler);
    ~LinuxClockSetter() override;

    void setUtc(const ClockTarget& target, std::function<void(ClockSetResult)> done) override;

private:
    std::shared_ptr<PostBack> postBack_;
};

// How timedated's answer to SetTime reads: an empty error name is success.
ClockSetResult timedatedOutcome(std::string_view errorName, std::string_view errorMessage);

} // namespace korvane
