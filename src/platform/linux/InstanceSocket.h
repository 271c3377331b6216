#pragma once
// The running tray program's local socket, beside its instance lock in the user's
// runtime folder, and the client side that sends it one request line.

#include <chrono>
#include <filesystem>
#include <string>

namespace korvane {

// korvane-<display>.sock beside the lock file.
std::filesystem::path instanceSocketPath();

// Sends `line` and waits for the answer, the whole exchange within `limit`; "" when the
// program answered `expectedAnswer`, else why the request did not arrive.
std::string sendInstanceRequest(const std::filesystem::path& socket, const std::string& line,
                                const std::string& expectedAnswer,
                                std::chrono::milliseconds limit = std::chrono::seconds(2));

} // namespace korvane
