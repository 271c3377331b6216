/*
 * Carries SIGTERM, SIGINT and SIGHUP to the event loop through a socket pair: the handler writes
 * one byte, a read notifier on the other end wakes the loop, and its slot reads the byte and runs
 * the callback. The descriptors sit at file scope because a signal handler receives no object.
 */
#include "platform/qt/SignalBridge.h"

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane {

namespace {
int signalPipe[2] = {-1, -1};

void writeSignal(int signal) {
    // write may change errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}
} // namespace

SignalBridge::SignalBridge(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    // Non-blocking, so a burst of signals can never stall the handler.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    // Reached only when the pair exists; if socketpair fails, no handler is installed and the
    // signals keep their default action.
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        onSignal_();
    });
    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

SignalBridge::~SignalBridge() {
    // Handlers go back to their defaults before the descriptors close, so a late signal never
    // writes to a closed one.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
    notifier_.reset();
    for (int& fd : signalPipe)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

} // namespace korvane
