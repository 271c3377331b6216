#include "platform/qt/QtScheduler.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

namespace korvane {

namespace {
class QtTimer : public LoopTimer {
public:
    QtTimer() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }

private:
    void start(int milliseconds) override { timer_.start(milliseconds); }
    void stop() override { timer_.stop(); }

    QTimer timer_;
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

// Input stays queued: a handler that lets events run while Qt delivers a mouse press
// (a field losing the focus to a button) would otherwise hand the button its release
// before its press, and the click would be lost.
void QtScheduler::doEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtScheduler::post(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

std::unique_ptr<Watch> QtScheduler::watchExceptional(int fd, std::function<void()> signalled) {
    return std::make_unique<NotifierWatch>(fd, std::move(signalled));
}

} // namespace korvane
