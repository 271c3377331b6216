// The control socket against idle and piled-up connections, and with the descriptors
// of the process used up: requests keep being answered.

#include "platform/qt/InstanceRequestServer.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace korvane {
namespace {

constexpr int kDeadlineMs = 200;

class InstanceRequestServerTest : public testing::Test {
protected:
    std::string path() const { return folder.filePath("korvane.sock").toStdString(); }

    // A connection that sends nothing; -1 when none could be made.
    int idleConnection() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path().c_str());
        if (fd >= 0 &&
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    // The server has closed `fd`.
    static bool closedByServer(int fd) {
        char byte;
        return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    }
    // The answer to a request sent from another thread while this one runs the event
    // loop.
    std::string request() {
        auto sent = std::async(std::launch::async, [this] {
            const int fd = idleConnection();
            std::string answer;
            if (fd < 0)
                return answer;
            ::send(fd, "toggle-monitor\n", 15, MSG_NOSIGNAL);
            pollfd waiting{fd, POLLIN, 0};
            char buffer[64];
            ssize_t got = 0;
            while (::poll(&waiting, 1, 3000) == 1 &&
                   (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
                answer.append(buffer, static_cast<std::size_t>(got));
            ::close(fd);
            return answer;
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            5000));
        return sent.get();
    }

    QTemporaryDir folder;
    int requests = 0;
    InstanceRequestServer server{QString::fromStdString(path()),
                                 [this](InstanceRequest) { ++requests; }, kDeadlineMs};
};

TEST_F(InstanceRequestServerTest, IdleConnectionsAreCappedAndClosedAtTheirDeadline) {
    ASSERT_TRUE(server.listening()) << server.problem().toStdString();
    std::vector<int> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(idleConnection());
        ASSERT_GE(idle.back(), 0);
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);
    const auto closed = [&] { return std::count_if(idle.begin(), idle.end(), closedByServer); };
    EXPECT_GE(closed(), 40 - InstanceRequestServer::kMostConnections) << "over the cap";
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed() == 40; }, 2000)) << "past the deadline";
    for (const int fd : idle)
        ::close(fd);
    EXPECT_EQ(request(), "ok\n");
    EXPECT_EQ(requests, 1);
}

TEST_F(InstanceRequestServerTest, RunningOutOfDescriptorsKeepsTheSocket) {
    ASSERT_TRUE(server.listening());
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    rlimit scarce = saved;
    scarce.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &scarce), 0);
    // Every descriptor taken, the last by a connection the server cannot accept.
    std::vector<int> taken;
    for (int fd; (fd = ::dup(0)) >= 0;)
        taken.push_back(fd);
    ::close(taken.back());
    taken.back() = idleConnection();
    ASSERT_GE(taken.back(), 0);
    QTest::qWait(100);
    for (const int fd : taken)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path()))) << "the socket file is gone";
    EXPECT_EQ(request(), "ok\n");
    EXPECT_EQ(requests, 1);
}

} // namespace
} // namespace korvane
