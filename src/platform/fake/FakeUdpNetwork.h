#pragma once
// UDP sockets that record what is sent and receive what a test delivers, through the
// virtual scheduler's posted work as the real ones arrive through the event loop.

#include "platform/UdpNetwork.h"
#include "platform/fake/VirtualScheduler.h"

namespace korvane {

class FakeUdpNetwork : public UdpNetwork {
public:
    struct Connection {
        UdpEndpoint peer;
        std::vector<std::vector<std::uint8_t>> sent;
        std::function<void(UdpArrival)> onArrival;
        bool open = true;
    };

    explicit FakeUdpNetwork(VirtualScheduler& scheduler) : scheduler_(scheduler) {}

    std::unique_ptr<UdpSocket> connect(const UdpEndpoint& peer,
                                       std::function<void(UdpArrival)> onArrival,
                                       SocketError& error) override;

    // Makes the next sends fail with this error.
    void failSends(SocketError error) { sendError_ = std::move(error); }
    // Delivers to the most recent connection, from its peer unless `sender` is given.
    void deliver(std::vector<std::uint8_t> bytes, std::optional<UdpEndpoint> sender = {});
    // Delivers to connection number `index` (in the order made), from its peer.
    void deliverTo(std::size_t index, std::vector<std::uint8_t> bytes);
    void deliverError(SocketError error);

    const std::vector<std::shared_ptr<Connection>>& connections() const { return connections_; }
    int openCount() const;

private:
    friend class FakeUdpSocket;
    void post(UdpArrival arrival, std::shared_ptr<Connection> connection);

    VirtualScheduler& scheduler_;
    std::optional<SocketError> sendError_;
    std::vector<std::shared_ptr<Connection>> connections_;
};

} // namespace korvane
