#pragma once
// One fetch at a time from the release folder, within a size limit that the client
// holds where it reads, given up when the answer's headers have not ended after 10
// seconds, after 30 seconds without progress and after an hour in all; a fetch may also
// ask for a least rate, checked over every 30 seconds. Only https is fetched. A partial
// or oversized body is never handed on.

#include "platform/HttpClient.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvane {

inline constexpr int kHeaderLimitMs = 10000;
inline constexpr int kStallLimitMs = 30000;
inline constexpr int kFetchDeadlineMs = 60 * 60 * 1000;

class LimitedFetch {
public:
    using Done = std::function<void(std::optional<std::string> body)>;
    using Progress = std::function<void(std::uint64_t received)>;

    LimitedFetch(HttpClient& http, Scheduler& scheduler);
    ~LimitedFetch();
    LimitedFetch(const LimitedFetch&) = delete;
    LimitedFetch& operator=(const LimitedFetch&) = delete;

    // Cancels a fetch under way and starts this one; `done` is called later from the
    // event loop with the body, or without one when the fetch failed. `progress` hears
    // the bytes received so far; with `leastRate` (bytes a second) a fetch that brings
    // less in any 30 seconds is given up.
    void start(const std::string& url, std::uint64_t maxBytes, Done done, Progress progress = {},
               std::uint64_t leastRate = 0);
    void cancel();

private:
    void progressed(std::uint64_t received);
    void rateChecked();
    void finish(std::optional<std::string> body, const std::string& problem);

    HttpClient& http_;
    Scheduler& scheduler_;
    std::unique_ptr<Timer> headerTimer_;
    std::unique_ptr<Timer> stallTimer_;
    std::unique_ptr<Timer> rateTimer_;
    std::unique_ptr<Timer> deadlineTimer_;
    std::unique_ptr<HttpTransfer> transfer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t generation_ = 0;
    std::string url_;
    std::uint64_t leastRate_ = 0;
    std::uint64_t received_ = 0;
    std::uint64_t receivedAtCheck_ = 0;
    Done done_;
    Progress progress_;
};

} // namespace korvane
