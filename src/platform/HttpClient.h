#pragma once
// Fetches over HTTPS that never hold up the event loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace korvane {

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
    // https is fetched, with the system's trusted certificates, and a redirect to a less
    // safe scheme fails.
    virtual std::unique_ptr<HttpTransfer> get(const std::string& url, HttpHandlers handlers) = 0;
};

} // namespace korvane
