#pragma once
// One HTTPS fetch with libcurl's easy interface, blocking the calling thread until it
// ends. What it keeps is bounded where curl hands the bytes over: header lines are
// counted, never kept, up to kHttpHeaderLimitBytes; the body grows to its limit and no
// further, whether or not its length was announced. Only https is asked for, redirects
// included, bodies come as sent (Accept-Encoding: identity), and certificates are
// checked against the system's trusted ones and those of `extraCertificates`.

#include "platform/HttpClient.h"

#include <cstdint>
#include <string>

namespace korvane {

struct CurlFetchRequest {
    std::string url;
    std::uint64_t maxBodyBytes = 0;
    // A file of certificates trusted beside the system's; none when empty.
    std::string extraCertificates;
};

// What the fetch tells, from the fetching thread, as it goes.
class CurlFetchEvents {
public:
    // Asked at least once a second and whenever bytes arrive: true ends the fetch.
    virtual bool cancelled() const = 0;
    virtual void headersEnded() = 0;
    virtual void progressed(std::uint64_t received) = 0;

protected:
    ~CurlFetchEvents() = default;
};

HttpResponse runCurlFetch(const CurlFetchRequest& request, CurlFetchEvents& events);

} // namespace korvane
