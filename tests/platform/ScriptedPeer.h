#pragma once
// A scripted peer from tests/e2e in a process of its own, so that a hostile peer never
// shares the test's threads: started with its mode and arguments, its port read from
// the file it writes once bound, killed when this goes.

#include "platform/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace korvane::test {

class ScriptedPeer {
public:
    // Runs `script MODE PORT_FILE ARGUMENTS...` with Debian's Python.
    ScriptedPeer(const std::string& script, const std::string& mode,
                 const std::vector<std::string>& arguments) {
        const std::string portFile = (folder_.path() / "port").string();
        std::vector<std::string> words = {kPython, script, mode, portFile};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, kPython, nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            return;
        }
        // The file appears, whole, once the port is bound.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (port_ == 0 && std::chrono::steady_clock::now() < deadline &&
               waitpid(pid_, nullptr, WNOHANG) == 0) {
            std::ifstream in(portFile);
            if (!(in >> port_))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~ScriptedPeer() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    // 0 when the peer did not start.
    std::uint16_t port() const { return port_; }

private:
    static constexpr const char* kPython = "/usr/bin/python3";
    TempFolder folder_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

} // namespace korvane::test
