#pragma once
// Timers and the event loop, as the windows use them: a timer has an interval and an
// enabled state and calls its handler on every tick. Enabling a timer that already
// runs keeps its count; disabling and enabling again, or changing the interval,
// starts the count afresh. A timer's handler is never re-entered by its own tick.

#include <functional>
#include <memory>

namespace korvane {

class Timer {
public:
    virtual ~Timer() = default;
    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
    void onTick(std::function<void()> handler) { handler_ = std::move(handler); }

protected:
    void tick() {
        if (handler_)
            handler_();
    }

private:
    std::function<void()> handler_;
};

// The interval and enabled rules that the timers of the real event loops share; a loop
// supplies only how to count an interval afresh from now and how to stop.
class LoopTimer : public Timer {
public:
    void setInterval(int milliseconds) override {
        interval_ = milliseconds;
        if (enabled_)
            restart();
    }
    int interval() const override { return interval_; }
    void setEnabled(bool enabled) override {
        if (enabled == enabled_)
            return;
        enabled_ = enabled;
        if (enabled_)
            restart();
        else
            stop();
    }
    bool enabled() const override { return enabled_; }

protected:
    // An interval of 0 keeps the timer silent rather than firing on every loop pass.
    void restart() {
        if (interval_ > 0)
            start(interval_);
        else
            stop();
    }
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;

private:
    int interval_ = 0;
    bool enabled_ = false;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual std::unique_ptr<Timer> createTimer() = 0;
    // Runs the events that are pending now (due timers, posted work), then returns.
    virtual void doEvents() = 0;
    // Queues work to run from the event loop, after the current handler returns.
    virtual void post(std::function<void()> work) = 0;
};

} // namespace korvane
