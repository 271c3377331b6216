/*
 * Tests LinuxUdpNetwork against plain loopback sockets. A connected socket hears only the peer it
 * connected to, and a refused destination comes back as an arrival that carries an error. A host
 * name is rejected at connect, and a handler may destroy its own socket. Every test drives a
 * ThreadedPostQueue by hand, so arrival handlers run only inside runNext or doEvents on the test
 * thread. Peer plays the server and the stranger: receive records the sender, and reply and sendTo
 * aim back at that recorded address.
 */
#include "platform/linux/LinuxUdpNetwork.h"
#include "platform/ThreadedPostQueue.h"
#include "platform/linux/LinuxClock.h"

#include "platform/Ipv6Loopback.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane {
namespace {

using namespace std::chrono_literals;

// A plain datagram socket on loopback, playing the server or a stranger.
class Peer {
public:
    explicit Peer(const std::string& address) {
        family_ = address.find(':') == std::string::npos ? AF_INET : AF_INET6;
        descriptor_ = socket(family_, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_storage local{};
        socklen_t length = 0;
        if (family_ == AF_INET) {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&local);
            v4->sin_family = AF_INET;
            inet_pton(AF_INET, address.c_str(), &v4->sin_addr);
            length = sizeof(sockaddr_in);
        } else {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&local);
            v6->sin6_family = AF_INET6;
            inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr);
            length = sizeof(sockaddr_in6);
        }
        // The port is left at zero so the kernel picks a free one, which getsockname reads back
        // below.
        bind(descriptor_, reinterpret_cast<sockaddr*>(&local), length);
        // getsockname needs the full buffer size as its input length, and the variable still holds
        // the shorter bind length.
        length = sizeof local;
        getsockname(descriptor_, reinterpret_cast<sockaddr*>(&local), &length);
        port_ = ntohs(family_ == AF_INET ? reinterpret_cast<sockaddr_in*>(&local)->sin_port
                                         : reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
        endpoint_ = {address, port_};
    }
    ~Peer() { close(descriptor_); }

    const UdpEndpoint& endpoint() const { return endpoint_; }
    // Waits for one datagram and remembers who sent it.
    std::string receive() {
        char buffer[256];
        // recvfrom overwrites this length with the sender's address size, so it is reset before
        // each call.
        client_length_ = sizeof client_;
        const auto size = recvfrom(descriptor_, buffer, sizeof buffer, 0,
                                   reinterpret_cast<sockaddr*>(&client_), &client_length_);
        // A failed recvfrom returns -1, which becomes an empty string instead of a negative
        // length.
        return std::string(buffer, size > 0 ? static_cast<std::size_t>(size) : 0);
    }
    // The destination is the other peer's last recorded sender, not its own bound address, so
    // stranger.sendTo(server, ...) reaches whoever last sent to server.
    void sendTo(const Peer& other, const std::string& text) {
        sendto(descriptor_, text.data(), text.size(), 0,
               reinterpret_cast<const sockaddr*>(&other.client_), other.client_length_);
    }
    // Answers whoever last sent to this peer.
    void reply(const std::string& text) { sendTo(*this, text); }

private:
    int family_ = AF_INET;
    int descriptor_ = -1;
    std::uint16_t port_ = 0;
    UdpEndpoint endpoint_;
    sockaddr_storage client_{};
    socklen_t client_length_ = 0;
};

std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(LinuxUdpNetwork, OnlyTheConnectedPeerCanAnswerOverIpv4AndIpv6) {
    // The IPv6 pass is skipped on hosts without an IPv6 loopback.
    for (const std::string address : {"127.0.0.1", "::1"}) {
        if (address == "::1" && !test::ipv6LoopbackAvailable())
            continue;
        ThreadedPostQueue loop;
        LinuxUdpNetwork network(loop);
        Peer server(address);
        Peer stranger(address);
        std::vector<UdpArrival> arrivals;
        SocketError error;
        auto socket = network.connect(
            server.endpoint(), [&](UdpArrival arrival) { arrivals.push_back(arrival); }, error);
        ASSERT_TRUE(socket) << error.description;
        ASSERT_TRUE(socket->send(bytes("ping"), error)) << error.description;
        // This receive records the socket under test as server's client, and both the stranger's
        // datagram and the reply below target that address.
        ASSERT_EQ(server.receive(), "ping");
        // The stranger writes to the socket under test from an address it did not connect to; the
        // checks below expect this datagram never to reach the handler.
        stranger.sendTo(server, "intruder");
        const LinuxClock clock;
        // Taken before the reply is sent, so the kernel's receive stamp cannot be earlier, apart
        // from the leeway below.
        const auto beforeReply = clock.monotonicNanoseconds();
        server.reply("pong");
        // runNext waits up to ten seconds for one posted item and returns true once it has run it.
        ASSERT_TRUE(loop.runNext(10s)) << address;
        const auto handled = clock.monotonicNanoseconds();
        // A second item within 100 ms would mean the intruder's datagram was delivered.
        EXPECT_FALSE(loop.runNext(100ms)) << address;
        ASSERT_EQ(arrivals.size(), 1u);
        EXPECT_EQ(arrivals[0].bytes, bytes("pong"));
        EXPECT_EQ(arrivals[0].sender, server.endpoint());
        // Stamped by the kernel on arrival (a millisecond's leeway for reading two clocks).
        EXPECT_GE(arrivals[0].receivedAt, beforeReply - 1'000'000);
        // The upper bound is a reading taken just after the handler ran.
        EXPECT_LE(arrivals[0].receivedAt, handled);
        EXPECT_FALSE(arrivals[0].error);
    }
}

TEST(LinuxUdpNetwork, AClosedPortArrivesAsAnErrorAndABadAddressDoesNotConnect) {
    ThreadedPostQueue loop;
    LinuxUdpNetwork network(loop);
    // The temporary Peer binds a free port and closes it when the full expression ends, so the
    // endpoint names a port nobody listens on.
    UdpEndpoint closed = Peer("127.0.0.1").endpoint();
    std::optional<UdpArrival> arrival;
    SocketError error;
    auto socket = network.connect(
        closed, [&](UdpArrival a) { arrival = a; }, error);
    ASSERT_TRUE(socket);
    ASSERT_TRUE(socket->send(bytes("ping"), error));
    // The refusal is posted through the queue like data and arrives as an arrival with error set.
    ASSERT_TRUE(loop.runNext(10s));
    ASSERT_TRUE(arrival && arrival->error);
    EXPECT_EQ(arrival->error->number, ECONNREFUSED);

    // A host name in place of a numeric address fails synchronously: connect returns null and
    // reports EINVAL.
    EXPECT_FALSE(network.connect(
        {"time.nist.gov", 123}, [](UdpArrival) {}, error));
    EXPECT_EQ(error.number, EINVAL);
}

TEST(LinuxUdpNetwork, AHandlerMayDestroyItsOwnSocket) {
    ThreadedPostQueue loop;
    LinuxUdpNetwork network(loop);
    Peer server("127.0.0.1");
    SocketError error;
    std::unique_ptr<UdpSocket> socket;
    int handled = 0;
    socket = network.connect(
        server.endpoint(),
        [&](UdpArrival) {
            ++handled;
            // Destroying the socket from inside its own handler must not leave the second pending
            // datagram to be delivered.
            socket.reset();
        },
        error);
    socket->send(bytes("ping"), error);
    server.receive();
    // Two replies, so a second arrival is waiting when the first handler destroys the socket.
    server.reply("one");
    server.reply("two");
    loop.runNext(10s);
    // doEvents runs whatever else is queued; handled staying at 1 shows that nothing reached the
    // destroyed socket's handler.
    loop.doEvents();
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(socket);
}

} // namespace
} // namespace korvane
