#pragma once
// Fetches answered from a table through the virtual scheduler's posted work: a served
// body arrives in one piece, an unknown address fails, a stalled one reports what it
// received and then never answers, and a withheld one never ends its headers. A body
// over the fetch's limit fails it, as the real client does.

#include "platform/HttpClient.h"
#include "platform/fake/VirtualScheduler.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

class FakeHttpClient : public HttpClient {
public:
    explicit FakeHttpClient(VirtualScheduler& scheduler) : scheduler_(scheduler) {}

    void serve(const std::string& url, std::string body);
    void stall(const std::string& url, std::uint64_t receivedFirst = 0);
    void withholdHeaders(const std::string& url);
    void withdraw(const std::string& url) { answers_.erase(url); }
    // Reports `received` bytes on the stalled transfers of `url` still open.
    void trickle(const std::string& url, std::uint64_t received);
    std::unique_ptr<HttpTransfer> get(const std::string& url, std::uint64_t maxBodyBytes,
                                      HttpHandlers handlers) override;

    const std::vector<std::string>& requests() const { return requests_; }
    // Transfers neither finished nor cancelled.
    long openTransfers() const { return *open_; }

private:
    enum class Kind { Served, Stalls, WithholdsHeaders };
    struct Answer {
        Kind kind = Kind::Served;
        std::string body;
        std::uint64_t receivedFirst = 0;
    };

    struct Stalled {
        std::string url;
        std::uint64_t maxBodyBytes;
        std::shared_ptr<bool> live;
        HttpHandlers handlers;
    };

    VirtualScheduler& scheduler_;
    std::vector<Stalled> stalled_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requests_;
    std::shared_ptr<long> open_ = std::make_shared<long>(0);
};

} // namespace korvane
