#pragma once
// Connected UDP sockets over the kernel: the kernel passes on only datagrams from the
// connected peer, and a thread per socket waits for them and posts each to the event
// loop.

#include "platform/Scheduler.h"
#include "platform/UdpNetwork.h"

namespace korvane {

class LinuxUdpNetwork : public UdpNetwork {
public:
    // `scheduler` must accept posts from any thread and outlive the sockets.
    explicit LinuxUdpNetwork(Scheduler& scheduler) : scheduler_(scheduler) {}

    std::unique_ptr<UdpSocket> connect(const UdpEndpoint& peer,
                                       std::function<void(UdpArrival)> onArrival,
                                       SocketError& error) override;

private:
    Scheduler& scheduler_;
};

} // namespace korvane
