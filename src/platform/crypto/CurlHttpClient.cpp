#include "platform/crypto/CurlHttpClient.h"

#include "platform/crypto/CurlFetch.h"
#include "platform/linux/FailedHttpTransfer.h"
#include "platform/linux/PostBack.h"

#include <atomic>
#include <cstdlib>
#include <curl/curl.h>
#include <mutex>
#include <string_view>
#include <strings.h>
#include <system_error>
#include <thread>

namespace korvane {

namespace {

// What a fetch's thread and its transfer share.
struct Shared {
    std::atomic<bool> cancelled = false;
    std::atomic<bool> finished = false;
    std::atomic<std::uint64_t> received = 0;
    // A progress report is on its way: later bytes ride with it, so a flood of small
    // arrivals cannot flood the event loop.
    std::atomic<bool> progressQueued = false;
};

// The event loop's side of a fetch: the handlers, called only while it lives (the
// posts go through `postBack_`, which it closes when it goes).
class CurlTransfer : public HttpTransfer {
public:
    CurlTransfer(HttpHandlers handlers, std::shared_ptr<PostBack> postBack,
                 std::shared_ptr<Shared> shared)
        : handlers_(std::move(handlers)), postBack_(std::move(postBack)),
          shared_(std::move(shared)) {}
    ~CurlTransfer() override {
        shared_->cancelled = true;
        postBack_->close();
    }

    // A handler may destroy the transfer: each is called through a copy.
    void progressed() {
        shared_->progressQueued = false;
        if (const auto progress = handlers_.progress)
            progress(shared_->received);
    }
    void headersEnded() {
        if (const auto headersEnded = handlers_.headersEnded)
            headersEnded();
    }
    void finished(HttpResponse response) {
        const auto done = handlers_.done;
        done(std::move(response));
    }

private:
    HttpHandlers handlers_;
    std::shared_ptr<PostBack> postBack_;
    std::shared_ptr<Shared> shared_;
};

// The fetching thread's side: tells the transfer through the event loop.
class PostedEvents : public CurlFetchEvents {
public:
    PostedEvents(CurlTransfer* transfer, std::shared_ptr<PostBack> postBack,
                 std::shared_ptr<Shared> shared)
        : transfer_(transfer), postBack_(std::move(postBack)), shared_(std::move(shared)) {}

    bool cancelled() const override { return shared_->cancelled; }
    void headersEnded() override {
        postBack_->post([transfer = transfer_] { transfer->headersEnded(); });
    }
    void progressed(std::uint64_t received) override {
        shared_->received = received;
        if (!shared_->progressQueued.exchange(true))
            postBack_->post([transfer = transfer_] { transfer->progressed(); });
    }
    void finished(HttpResponse response) {
        postBack_->post([transfer = transfer_, response = std::move(response)]() mutable {
            transfer->finished(std::move(response));
        });
        shared_->finished = true;
    }

private:
    // Reached only from posts, which run only while it lives.
    CurlTransfer* transfer_;
    std::shared_ptr<PostBack> postBack_;
    std::shared_ptr<Shared> shared_;
};

bool isHttps(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    return url.size() > scheme.size() &&
           ::strncasecmp(url.c_str(), scheme.data(), scheme.size()) == 0;
}

} // namespace

struct CurlHttpClient::Worker {
    std::shared_ptr<Shared> shared;
    std::shared_ptr<PostBack> postBack;
    std::thread thread;
};

CurlHttpClient::CurlHttpClient(Scheduler& scheduler) : scheduler_(scheduler) {
    // Once, before any thread uses curl; never undone, as the module stays loaded.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpClient::~CurlHttpClient() {
    for (const auto& worker : workers_) {
        worker->shared->cancelled = true;
        worker->postBack->close();
    }
    for (const auto& worker : workers_)
        worker->thread.join();
}

void CurlHttpClient::joinFinished() {
    std::erase_if(workers_, [](const std::unique_ptr<Worker>& worker) {
        if (!worker->shared->finished)
            return false;
        worker->thread.join();
        return true;
    });
}

std::unique_ptr<HttpTransfer>
CurlHttpClient::get(const std::string& url, std::uint64_t maxBodyBytes, HttpHandlers handlers) {
    joinFinished();
    if (!isHttps(url))
        return failedHttpTransfer(scheduler_, std::move(handlers),
                                  "only https addresses are fetched");
    const char* extra = std::getenv("SSL_CERT_FILE");
    CurlFetchRequest request{url, maxBodyBytes, extra ? extra : ""};
    auto postBack = PostBack::create(scheduler_);
    auto shared = std::make_shared<Shared>();
    auto transfer = std::make_unique<CurlTransfer>(std::move(handlers), postBack, shared);
    auto worker = std::make_unique<Worker>(Worker{shared, postBack, {}});
    try {
        worker->thread =
            std::thread([request = std::move(request),
                         events = PostedEvents(transfer.get(), postBack, shared)]() mutable {
                events.finished(runCurlFetch(request, events));
            });
    } catch (const std::system_error&) {
        PostedEvents(transfer.get(), postBack, shared)
            .finished(HttpResponse{false, {}, "no thread to spare"});
        return transfer;
    }
    workers_.push_back(std::move(worker));
    return transfer;
}

} // namespace korvane
