/*
 * Opens connected UDP sockets and hands their datagrams to a callback on the event loop. connect
 * parses a numeric address, asks the kernel for receive timestamps, connects and makes an eventfd;
 * the socket then owns both descriptors and runs a waiting thread. That thread polls the socket
 * and the eventfd, turns each datagram or receive error into a UdpArrival stamped on the monotonic
 * clock, and posts it to the scheduler. Destruction signals the eventfd, joins the thread, then
 * closes both descriptors.
 */
#include "platform/linux/LinuxUdpNetwork.h"

#include "platform/linux/LinuxClock.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace korvane {

namespace {

constexpr std::size_t kLargestDatagram = 65536;

SocketError lastError() {
    // Reads errno, so it must be called straight after the failing call, before anything else can
    // change it.
    return {errno, std::strerror(errno)};
}

// The peer as a socket address; false when the text is no numeric address.
bool toSocketAddress(const UdpEndpoint& peer, sockaddr_storage& address, socklen_t& length) {
    address = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    if (inet_pton(AF_INET, peer.address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(peer.port);
        length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET6, peer.address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(peer.port);
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

UdpEndpoint toEndpoint(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    // Any family other than IPv6 is read as IPv4.
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        return {text, ntohs(v6.sin6_port)};
    }
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    return {text, ntohs(v4.sin_port)};
}

// When the kernel received the datagram, on the monotonic clock: its wall-clock stamp
// moved by the wall-clock time since, so that a late wake-up of this thread does not
// count as travel time. Now, when the kernel gave no stamp.
std::int64_t arrivalTime(msghdr& message) {
    const LinuxClock clock;
    const std::int64_t monotonic = clock.monotonicNanoseconds();
    for (cmsghdr* part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(&message, part)) {
        if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_TIMESTAMPNS)
            continue;
        timespec stamp{};
        std::memcpy(&stamp, CMSG_DATA(part), sizeof stamp);
        const std::int64_t since =
            clock.utcMicroseconds() * 1000 -
            (static_cast<std::int64_t>(stamp.tv_sec) * 1'000'000'000 + stamp.tv_nsec);
        // For a stamp 3 ms behind the wall clock now, the result is 3 ms before monotonic now; a
        // negative gap, from the wall clock stepping back, counts as zero.
        return monotonic - std::max<std::int64_t>(since, 0);
    }
    return monotonic;
}

class LinuxUdpSocket : public UdpSocket {
public:
    // `wake` is an event descriptor that stops the waiting thread.
    LinuxUdpSocket(Scheduler& scheduler, int descriptor, int wake,
                   std::function<void(UdpArrival)> onArrival)
        : descriptor_(descriptor), wake_(wake),
          receiver_(std::make_shared<std::function<void(UdpArrival)>>(std::move(onArrival))) {
        // The thread starts in the body, after every member it uses has been set.
        waiter_ = std::thread([this, &scheduler] { waitForArrivals(scheduler); });
    }

    ~LinuxUdpSocket() override {
        const std::uint64_t one = 1;
        // Wakes the waiting thread, which is joined before the descriptors close so that it never
        // polls a closed or reused descriptor.
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
        waiter_.join();
        close(wake_);
        close(descriptor_);
    }

    bool send(std::span<const std::uint8_t> bytes, SocketError& error) override {
        if (::send(descriptor_, bytes.data(), bytes.size(), 0) < 0) {
            error = lastError();
            return false;
        }
        return true;
    }

private:
    void waitForArrivals(Scheduler& scheduler) {
        std::vector<std::uint8_t> buffer(kLargestDatagram);
        pollfd waits[2] = {{descriptor_, POLLIN, 0}, {wake_, POLLIN, 0}};
        // Waits without timeout; the loop ends only on the wake or on a poll failure other than an
        // interrupt.
        while (poll(waits, 2, -1) >= 0 || errno == EINTR) {
            // The wake is checked first, so shutdown wins over pending datagrams.
            if (waits[1].revents)
                return;
            if (!waits[0].revents)
                continue;
            UdpArrival arrival;
            sockaddr_storage sender{};
            // Room for exactly one nanosecond timestamp, the only control data asked for.
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
            iovec data{buffer.data(), buffer.size()};
            msghdr message{};
            message.msg_name = &sender;
            message.msg_namelen = sizeof sender;
            message.msg_iov = &data;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            // Non-blocking, so a readiness that is gone by the time of the read cannot hold the
            // thread past a wake.
            const auto size = recvmsg(descriptor_, &message, MSG_DONTWAIT);
            if (size < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (size < 0)
                message.msg_controllen = 0; // an error comes without a stamp
            arrival.receivedAt = arrivalTime(message);
            if (size < 0) {
                arrival.error = lastError();
            } else {
                // Only the received length is copied out of the reused buffer.
                arrival.bytes.assign(buffer.begin(), buffer.begin() + size);
                arrival.sender = toEndpoint(sender);
            }
            // The handler may destroy this socket; the weak reference outlives it.
            scheduler.post([receiver = std::weak_ptr(receiver_), arrival]() mutable {
                if (const auto handler = receiver.lock())
                    (*handler)(std::move(arrival));
            });
        }
    }

    int descriptor_;
    int wake_;
    std::shared_ptr<std::function<void(UdpArrival)>> receiver_;
    std::thread waiter_;
};

} // namespace

std::unique_ptr<UdpSocket> LinuxUdpNetwork::connect(const UdpEndpoint& peer,
                                                    std::function<void(UdpArrival)> onArrival,
                                                    SocketError& error) {
    sockaddr_storage address;
    socklen_t length = 0;
    if (!toSocketAddress(peer, address, length)) {
        error = {EINVAL, "Invalid address " + peer.address};
        return nullptr;
    }
    const int descriptor = socket(address.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        error = lastError();
        return nullptr;
    }
    const int on = 1;
    // Its result is not checked: without timestamps arrivalTime uses the time of the read.
    setsockopt(descriptor, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    // Connecting fixes the peer for send and makes the kernel deliver only that peer's datagrams.
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), length) < 0) {
        error = lastError();
        close(descriptor);
        return nullptr;
    }
    const int wake = eventfd(0, EFD_CLOEXEC);
    if (wake < 0) {
        error = lastError();
        close(descriptor);
        return nullptr;
    }
    // From here the socket owns both descriptors and closes them when destroyed.
    return std::make_unique<LinuxUdpSocket>(scheduler_, descriptor, wake, std::move(onArrival));
}

} // namespace korvane
