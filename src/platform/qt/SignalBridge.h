#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the event loop, so the program
// shuts down as cleanly as through its Exit command.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace korvane {

class SignalBridge : public QObject {
    Q_OBJECT
public:
    explicit SignalBridge(std::function<void()> onSignal);
    ~SignalBridge() override;

private:
    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace korvane
