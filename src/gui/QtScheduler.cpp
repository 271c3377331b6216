#include "gui/QtScheduler.h"

#include <QCoreApplication>
#include <QTimer>

namespace korvane {

namespace {
class QtTimer : public Timer {
public:
    QtTimer() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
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
} // namespace

std::unique_ptr<Timer> QtScheduler::createTimer() {
    return std::make_unique<QtTimer>();
}

void QtScheduler::doEvents() {
    QCoreApplication::processEvents();
}

void QtScheduler::post(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace korvane
