/*
 * Runs the program's Scheduler on Qt's event loop. Timers are QTimer objects behind the Timer
 * interface, posted work is a queued call on the application object, and a file descriptor is
 * watched through a QSocketNotifier that is removed when its Watch is destroyed.
 */
#include "gui/QtScheduler.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

namespace korvane {

namespace {
class QtTimer : public Timer {
public:
    QtTimer() {
        // Precise timing, so intervals are not rounded to coarser steps.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void setInterval(int milliseconds) override {
        // A new interval takes effect at once only on an enabled timer; a disabled one keeps it
        // for later.
        interval_ = milliseconds;
        if (enabled_)
            restart();
    }
    int interval() const override { return interval_; }
    void setEnabled(bool enabled) override {
        // Enabling twice does not restart the count.
        if (enabled == enabled_)
            return;
        enabled_ = enabled;
        if (enabled_)
            restart();
        else
            timer_.stop();
    }
    bool enabled() const override { return enabled_; }

private:
    // An interval of 0 keeps the timer silent rather than firing on every loop pass.
    void restart() {
        if (interval_ > 0)
            timer_.start(interval_);
        else
            timer_.stop();
    }

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
};

class NotifierWatch : public Watch {
public:
    NotifierWatch(int fd, std::function<void()> signalled)
        : notifier_(fd, QSocketNotifier::Exception) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, std::move(signalled));
    }

private:
    QSocketNotifier notifier_;
};
} // namespace

std::unique_ptr<Timer> QtScheduler::createTimer() {
    return std::make_unique<QtTimer>();
}

void QtScheduler::doEvents() {
    // Runs the events pending now, then returns.
    QCoreApplication::processEvents();
}

void QtScheduler::post(std::function<void()> work) {
    // Queued, so the work runs on a later pass of the loop in the application object's thread,
    // never inside this call.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

std::unique_ptr<Watch> QtScheduler::watchExceptional(int fd, std::function<void()> signalled) {
    return std::make_unique<NotifierWatch>(fd, std::move(signalled));
}

} // namespace korvane
