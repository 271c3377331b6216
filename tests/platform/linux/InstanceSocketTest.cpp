/*
 * Tests sendInstanceRequest, the client side of the running instance's UNIX socket, against small
 * servers run in threads in a temporary folder. OneShotServer keeps the request line and sends one
 * fixed answer. Peer reads the request and then misbehaves, by trickling, flooding or staying
 * silent, to show that one deadline bounds the whole exchange. Each server binds and listens
 * before its constructor returns, so the client can connect at once, and its destructor joins the
 * thread, so a client must have connected by then. The call returns an empty string on success and
 * otherwise the problem as text.
 */
#include "platform/linux/InstanceSocket.h"
#include "platform/TempFolder.h"
#include "platform/linux/InstanceLock.h"

#include <chrono>
#include <cstring>
#include <functional>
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
        // answer is captured by value. received is written through a reference and is read only
        // after the destructor's join, which orders the write before that read.
        thread_ = std::thread([this, answer, &received] {
            const int connection = ::accept(fd_, nullptr, nullptr);
            char buffer[64] = {};
            // One recv of at most 63 bytes, so buffer's last byte stays zero; a failed recv (-1)
            // is kept as an empty request.
            const ssize_t got = ::recv(connection, buffer, sizeof buffer - 1, 0);
            received = std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
            ::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(connection);
        });
    }
    // join waits until a client has connected and been answered, so the server must outlive the
    // call that connects to it.
    ~OneShotServer() {
        thread_.join();
        ::close(fd_);
    }

private:
    int fd_ = -1;
    std::thread thread_;
};

// The expected answer is "ok". The reply "ok\n" gives no problem, any other line is a refusal, and
// a connection closed with no reply counts as no answer.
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
        // The client sends the request as one line, ending in a newline.
        EXPECT_EQ(received, "toggle-monitor\n");
    }
}

// A peer that reads the request and then runs `behaviour` on the connection, in a
// thread of its own, for at most three seconds.
class Peer {
public:
    Peer(const std::filesystem::path& path, std::function<void(int connection)> behaviour) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(fd_, 1);
        // The request is read before behaviour runs, so the client's send is taken up. "(void)!"
        // discards recv's result without a warning.
        thread_ = std::thread([this, behaviour] {
            const int connection = ::accept(fd_, nullptr, nullptr);
            char buffer[64];
            (void)!::recv(connection, buffer, sizeof buffer, 0);
            behaviour(connection);
            ::close(connection);
        });
    }
    ~Peer() {
        thread_.join();
        ::close(fd_);
    }

private:
    int fd_ = -1;
    std::thread thread_;
};

// Sends `chunk` every `pause` until the client hangs up or three seconds have passed.
std::function<void(int)> sending(std::string chunk, std::chrono::milliseconds pause) {
    // MSG_NOSIGNAL makes a send to a closed connection fail instead of raising SIGPIPE, so the
    // loop stops once the client has hung up.
    return [chunk, pause](int connection) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end &&
               ::send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0)
            std::this_thread::sleep_for(pause);
    };
}

// Each call gets a 300 ms limit and must end within 500 ms. A peer sending "o" every 40 ms never
// finishes a line, and one sending 4096 'x' at a time never stops. Both must be cut off in time
// and reported as a refusal, since what came was not "ok". The silent peer outlasts the limit and
// counts as no answer.
TEST(InstanceSocketTest, OneDeadlineForTheWholeExchangeAndAShortAnswer) {
    struct Case {
        const char* peer;
        std::function<void(int)> behaviour;
        const char* problem;
    };
    const Case cases[] = {
        {"trickling", sending("o", std::chrono::milliseconds(40)),
         "the running program refused the request"},
        {"flooding", sending(std::string(4096, 'x'), std::chrono::milliseconds(0)),
         "the running program refused the request"},
        {"silent", [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(600)); },
         "the running program did not answer"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        const auto path = folder.path() / "korvane.sock";
        // peer is destroyed before folder at the end of each round, and its destructor waits for
        // behaviour to finish.
        Peer peer(path, c.behaviour);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(sendInstanceRequest(path, "toggle-monitor", "ok", std::chrono::milliseconds(300)),
                  c.problem)
            << c.peer;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500))
            << c.peer;
    }
}

// Nothing is bound at the path, so connecting fails and the client reports that the program is not
// running.
TEST(InstanceSocketTest, NoProgramListening) {
    test::TempFolder folder;
    EXPECT_EQ(sendInstanceRequest(folder.path() / "korvane.sock", "toggle-monitor", "ok"),
              "Korvane is not running");
}

TEST(InstanceSocketTest, SocketBesideTheLock) {
    // The socket is kept in the same folder as the default lock file.
    EXPECT_EQ(instanceSocketPath().parent_path(), InstanceLock::defaultPath().parent_path());
    EXPECT_EQ(instanceSocketPath().extension(), ".sock");
}

} // namespace
} // namespace korvane
