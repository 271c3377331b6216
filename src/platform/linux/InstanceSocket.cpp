#include "platform/linux/InstanceSocket.h"

#include "platform/linux/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace korvane {

namespace {
constexpr int kAnswerTimeoutMs = 2000;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};
} // namespace

std::filesystem::path instanceSocketPath() {
    return std::filesystem::path(InstanceLock::defaultPath()).replace_extension(".sock");
}

std::string sendInstanceRequest(const std::filesystem::path& socket, const std::string& line,
                                const std::string& expectedAnswer) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket.native().size() >= sizeof address.sun_path)
        return "the socket path " + socket.string() + " is too long";
    std::strcpy(address.sun_path, socket.c_str());
    const Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        return std::strerror(errno);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return errno == ENOENT || errno == ECONNREFUSED ? "Korvane is not running"
                                                        : std::strerror(errno);
    const std::string message = line + "\n";
    if (::send(fd.get(), message.data(), message.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(message.size()))
        return "the running program did not take the request";
    std::string answer;
    pollfd waiting{fd.get(), POLLIN, 0};
    char buffer[64];
    while (answer.find('\n') == std::string::npos && ::poll(&waiting, 1, kAnswerTimeoutMs) == 1) {
        const ssize_t received = ::recv(fd.get(), buffer, sizeof buffer, 0);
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
