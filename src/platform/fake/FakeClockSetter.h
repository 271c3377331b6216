#pragma once
// A clock setter that records what it was asked and answers as told, through the
// virtual scheduler's posted work. It never touches the machine's clock.

#include "platform/ClockSetter.h"
#include "platform/fake/VirtualScheduler.h"

#include <vector>

namespace korvane {

class FakeClockSetter : public ClockSetter {
public:
    explicit FakeClockSetter(VirtualScheduler& scheduler) : scheduler_(scheduler) {}

    void answerWith(ClockSetResult result) { result_ = std::move(result); }
    void setUtc(const ClockTarget& target, std::function<void(ClockSetResult)> done) override {
        targets_.push_back(target);
        scheduler_.post([done = std::move(done), result = result_] { done(result); });
    }
    const std::vector<ClockTarget>& targets() const { return targets_; }

private:
    VirtualScheduler& scheduler_;
    ClockSetResult result_{ClockSetResult::Outcome::Set, {}};
    std::vector<ClockTarget> targets_;
};

} // namespace korvane
