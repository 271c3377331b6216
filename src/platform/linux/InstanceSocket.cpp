/*
 * The client side of the single-instance socket. The socket path is derived from the lock path.
 * sendInstanceRequest connects without blocking and sends one line. It then reads until a newline
 * arrives, the answer passes 64 bytes, the peer closes, or the deadline passes. Only an answer
 * equal to expectedAnswer plus its newline is success; every other outcome is returned as a
 * message.
 */
#include "platform/linux/InstanceSocket.h"

#include "platform/linux/Descriptor.h"

#include "platform/linux/InstanceLock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvane {

namespace {
// An answer is one short line; anything longer is no answer of the program's.
constexpr std::size_t kLongestAnswer = 64;

} // namespace

std::filesystem::path instanceSocketPath() {
    const std::filesystem::path lock = InstanceLock::defaultPath();
    // replace_extension turns korvane-:57.lock into korvane-:57.sock; an empty lock path stays
    // empty.
    return lock.empty() ? lock : std::filesystem::path(lock).replace_extension(".sock");
}

std::string sendInstanceRequest(const std::filesystem::path& socket, const std::string& line,
                                const std::string& expectedAnswer,
                                std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating NUL, so a path of exactly its size is refused too.
    if (socket.native().size() >= sizeof address.sun_path)
        return "the socket path " + socket.string() + " is too long";
    std::strcpy(address.sun_path, socket.c_str());
    // Non-blocking, so a program with a full backlog cannot hold the connect either.
    const Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0)
        return std::strerror(errno);
    // On this non-blocking socket, EAGAIN from connect means the listener's backlog is full.
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return errno == ENOENT || errno == ECONNREFUSED ? "Korvane is not running"
               : errno == EAGAIN                        ? "the running program did not answer"
                                                        : std::strerror(errno);
    const std::string message = line + "\n";
    if (::send(fd.get(), message.data(), message.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(message.size()))
        return "the running program did not take the request";
    // One deadline for the whole answer, however it trickles in.
    std::string answer;
    pollfd waiting{fd.get(), POLLIN, 0};
    char buffer[kLongestAnswer + 1];
    // recv is limited so the answer holds at most 65 bytes, one past kLongestAnswer. That size
    // ends the loop and cannot equal a short expected answer.
    while (answer.find('\n') == std::string::npos && answer.size() <= kLongestAnswer) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // left is rounded up so a fraction of a millisecond still polls; a poll timeout or error
        // ends the wait.
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) != 1)
            break;
        const ssize_t received = ::recv(
            fd.get(), buffer, std::min(sizeof buffer, kLongestAnswer + 1 - answer.size()), 0);
        if (received <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(received));
    }
    if (answer == expectedAnswer + "\n")
        return {};
    return answer.empty() ? "the running program did not answer"
                          : "the running program refused the request";
}

} // namespace korvane
