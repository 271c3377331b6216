#include "platform/linux/InstanceSocket.h"
#include "platform/TempFolder.h"
#include "platform/linux/InstanceLock.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace korvane {
namespace {

// A one-connection server that keeps the request in `received` and sends `answer`.
class OneShotServer {
public:
    OneShotServer(const std::filesystem::path& path, std::string answer, std::string& received) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(fd_, 1);
        thread_ = std::thread([this, answer, &received] {
            const int connection = ::accept(fd_, nullptr, nullptr);
            char buffer[64] = {};
            const ssize_t got = ::recv(connection, buffer, sizeof buffer - 1, 0);
            received = std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
            ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(connection);
        });
    }
    ~OneShotServer() {
        thread_.join();
        ::close(fd_);
    }

private:
    int fd_ = -1;
    std::thread thread_;
};

TEST(InstanceSocketTest, SendsTheLineAndChecksTheAnswer) {
    struct Case {
        const char* answer;
        const char* problem;
    };
    const Case cases[] = {
        {"ok\n", ""},
        {"unknown request\n", "the running program refused the request"},
        {"", "the running program did not answer"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        const auto path = folder.path() / "korvane.sock";
        std::string received;
        {
            OneShotServer server(path, c.answer, received);
            EXPECT_EQ(sendInstanceRequest(path, "toggle-monitor", "ok"), c.problem) << c.answer;
        }
        EXPECT_EQ(received, "toggle-monitor\n");
    }
}

TEST(InstanceSocketTest, NoProgramListening) {
    test::TempFolder folder;
    EXPECT_EQ(sendInstanceRequest(folder.path() / "korvane.sock", "toggle-monitor", "ok"),
              "Korvane is not running");
}

TEST(InstanceSocketTest, SocketBesideTheLock) {
    EXPECT_EQ(instanceSocketPath().parent_path(), InstanceLock::defaultPath().parent_path());
    EXPECT_EQ(instanceSocketPath().extension(), ".sock");
}

} // namespace
} // namespace korvane
