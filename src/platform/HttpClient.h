#pragma once
// Fetches over HTTPS that never hold up the event loop, and keep no more than they may.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace korvane {

// Headers are not kept; past this many bytes of them the fetch fails.
inline constexpr std::uint64_t kHttpHeaderLimitBytes = 64 * 1024;
// The problem of a body over its limit.
inline constexpr const char* kHttpTooLarge = "larger than the limit";

struct HttpResponse {
    // A complete body answered with status 200.
    bool ok = false;
    std::string body;
    // Why not, for the log.
    std::string problem;
};

struct HttpHandlers {
    // The bytes of the body received so far, each time more arrive.
    std::function<void(std::uint64_t received)> progress;
    // Once, when the headers of the final answer (after any redirects) have ended.
    std::function<void()> headersEnded;
    // Once, at the end.
    std::function<void(HttpResponse response)> done;
};

// A fetch under way; destroying it cancels the fetch, and no handler is called after.
class HttpTransfer {
public:
    virtual ~HttpTransfer() = default;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts fetching `url`; the handlers are called later, from the event loop. Only
    // https is fetched, with the system's trusted certificates, and a redirect to another
    // scheme fails. A body longer than `maxBodyBytes` fails the fetch as it arrives
    // (kHttpTooLarge), so no more than that is ever kept.
    virtual std::unique_ptr<HttpTransfer> get(const std::string& url, std::uint64_t maxBodyBytes,
                                              HttpHandlers handlers) = 0;
};

} // namespace korvane
