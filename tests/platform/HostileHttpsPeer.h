#pragma once
// The misbehaving HTTPS server of tests/e2e/hostile_https_server.py in a process of its
// own, so its floods run as fast as loopback allows, with the loopback certificate of
// tests/data/tls. It ends when its input closes: when this goes, or the test dies.

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace korvane {

class HostileHttpsPeer {
public:
    static constexpr const char* kPython = "/usr/bin/python3";
    static constexpr const char* kCertificate = KORVANE_TEST_DATA "/tls/loopback-certificate.pem";

    // How the server saw a request, or the end of its connection.
    struct Event {
        std::string path;
        // "requested", "closed-by-client" or "held" (the server gave up first).
        std::string what;
        std::uint64_t sent = 0;
    };

    HostileHttpsPeer() {
        int input[2], output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        const std::string script = KORVANE_E2E_DIR "/hostile_https_server.py";
        const std::string key = KORVANE_TEST_DATA "/tls/loopback-key.pem";
        const char* arguments[] = {kPython, script.c_str(), kCertificate, key.c_str(), "-",
                                   "-",     nullptr};
        if (posix_spawn(&pid_, kPython, &actions, nullptr, const_cast<char**>(arguments),
                        environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        input_ = input[1];
        output_ = output[0];
        port_ = readLine(std::chrono::seconds(10)).value_or("");
    }
    ~HostileHttpsPeer() {
        ::close(input_);
        ::close(output_);
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
    }
    HostileHttpsPeer(const HostileHttpsPeer&) = delete;
    HostileHttpsPeer& operator=(const HostileHttpsPeer&) = delete;

    bool running() const { return !port_.empty(); }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + port_ + path; }

    // The next event, waiting up to `limit` for it.
    std::optional<Event> next(std::chrono::milliseconds limit) {
        const auto line = readLine(limit);
        if (!line)
            return std::nullopt;
        std::istringstream fields(*line);
        Event event;
        std::string seconds;
        fields >> event.path >> event.what >> seconds >> event.sent;
        return event;
    }

private:
    std::optional<std::string> readLine(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (const auto end = buffered_.find('\n'); end != std::string::npos) {
                std::string line = buffered_.substr(0, end);
                buffered_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{output_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[512];
            const ssize_t got = ::read(output_, chunk, sizeof chunk);
            if (got <= 0)
                return std::nullopt;
            buffered_.append(chunk, static_cast<std::size_t>(got));
        }
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string port_;
    std::string buffered_;
};

} // namespace korvane
