/*
 * Fakes connected UDP sockets. Each `connect` makes a `Connection` shared by the network's list
 * and the returned socket, and the socket appends what it sends there unless `failSends` has set
 * an error. Deliveries are posted to the virtual scheduler and reach `onArrival` only if the
 * socket still lives when that work runs, since the socket's destructor marks its connection
 * closed.
 */
#include "platform/fake/FakeUdpNetwork.h"

#include <algorithm>

namespace korvane {

class FakeUdpSocket : public UdpSocket {
public:
    FakeUdpSocket(FakeUdpNetwork& network, std::shared_ptr<FakeUdpNetwork::Connection> connection)
        : network_(network), connection_(std::move(connection)) {}
    ~FakeUdpSocket() override { connection_->open = false; }

    bool send(std::span<const std::uint8_t> bytes, SocketError& error) override {
        // The error stays set, so every later send fails and records nothing.
        if (network_.sendError_) {
            error = *network_.sendError_;
            return false;
        }
        connection_->sent.emplace_back(bytes.begin(), bytes.end());
        return true;
    }

private:
    FakeUdpNetwork& network_;
    std::shared_ptr<FakeUdpNetwork::Connection> connection_;
};

std::unique_ptr<UdpSocket> FakeUdpNetwork::connect(const UdpEndpoint& peer,
                                                   std::function<void(UdpArrival)> onArrival,
                                                   SocketError&) {
    auto connection = std::make_shared<Connection>();
    connection->peer = peer;
    connection->onArrival = std::move(onArrival);
    connections_.push_back(connection);
    return std::make_unique<FakeUdpSocket>(*this, connection);
}

void FakeUdpNetwork::deliver(std::vector<std::uint8_t> bytes, std::optional<UdpEndpoint> sender) {
    UdpArrival arrival;
    arrival.bytes = std::move(bytes);
    // `deliver` and `deliverError` go to `connections_.back()`, so at least one `connect` must
    // have happened first.
    arrival.sender = sender ? *sender : connections_.back()->peer;
    post(std::move(arrival), connections_.back());
}

void FakeUdpNetwork::deliverTo(std::size_t index, std::vector<std::uint8_t> bytes) {
    UdpArrival arrival;
    arrival.bytes = std::move(bytes);
    // `at` throws `std::out_of_range` for an index past the connections made.
    arrival.sender = connections_.at(index)->peer;
    post(std::move(arrival), connections_.at(index));
}

void FakeUdpNetwork::deliverError(SocketError error) {
    UdpArrival arrival;
    arrival.error = std::move(error);
    post(std::move(arrival), connections_.back());
}

void FakeUdpNetwork::post(UdpArrival arrival, std::shared_ptr<Connection> connection) {
    // Virtual milliseconds become nanoseconds: at 250 ms the arrival is stamped 250000000.
    arrival.receivedAt = scheduler_.now() * 1'000'000; // as FakeClock's monotonic time
    // `open` is read when the posted work runs, not when delivery was asked, so closing the socket
    // between the two drops the arrival.
    scheduler_.post([connection = std::move(connection), arrival = std::move(arrival)]() mutable {
        // The real kernel drops what arrives after the socket is closed.
        if (connection->open)
            connection->onArrival(std::move(arrival));
    });
}

int FakeUdpNetwork::openCount() const {
    return static_cast<int>(std::count_if(connections_.begin(), connections_.end(),
                                          [](const auto& c) { return c->open; }));
}

} // namespace korvane
