#pragma once
// HTTPS fetches through libcurl (platform/crypto/CurlFetch), each on a thread of its
// own, its news posted to the event loop. Destroying a transfer lets go at once: its
// thread sees the cancellation at curl's next call (at least once a second, at once
// while bytes flow), closes the connection and ends. Certificates are checked against
// the system's trusted ones and, beside them, those of OpenSSL's SSL_CERT_FILE when set.

#include "platform/HttpClient.h"
#include "platform/Scheduler.h"

#include <memory>
#include <vector>

namespace korvane {

class CurlHttpClient : public HttpClient {
public:
    // `scheduler` must accept posts from any thread.
    explicit CurlHttpClient(Scheduler& scheduler);
    // Cancels the fetches still running, none of which calls back any more, and waits
    // for their threads.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::unique_ptr<HttpTransfer> get(const std::string& url, std::uint64_t maxBodyBytes,
                                      HttpHandlers handlers) override;

private:
    struct Worker;
    // Joins the threads whose fetch has ended.
    void joinFinished();

    Scheduler& scheduler_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

} // namespace korvane
