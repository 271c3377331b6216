#include "platform/crypto/CurlFetch.h"

#include <algorithm>
#include <curl/curl.h>
#include <limits>
#include <memory>
#include <string_view>

namespace korvane {

namespace {

constexpr long kHttpOk = 200;
constexpr long kMaxRedirects = 10;

struct CurlDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What the callbacks share with the fetch.
struct Reading {
    CURL* easy;
    const CurlFetchRequest& request;
    CurlFetchEvents& events;
    std::uint64_t headerBytes = 0;
    std::string body;
    // Set by a callback that ended the fetch.
    std::string problem;
};

long statusOf(CURL* easy) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& reading = *static_cast<Reading*>(user);
    const std::size_t bytes = size * count;
    if (reading.events.cancelled())
        return 0;
    reading.headerBytes += bytes;
    if (reading.headerBytes > kHttpHeaderLimitBytes) {
        reading.problem = "the answer's headers are longer than " +
                          std::to_string(kHttpHeaderLimitBytes / 1024) + " KiB";
        return 0;
    }
    // An empty line ends a block of headers; an interim answer (1xx) or a redirect has
    // more to come, and a redirect not followed ends the fetch at once.
    const std::string_view line(data, bytes);
    if (line == "\r\n" || line == "\n") {
        const long status = statusOf(reading.easy);
        if (status >= 200 && (status < 300 || status >= 400))
            reading.events.headersEnded();
    }
    return bytes;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& reading = *static_cast<Reading*>(user);
    const std::size_t bytes = size * count;
    if (reading.events.cancelled())
        return 0;
    if (const long status = statusOf(reading.easy); status != kHttpOk) {
        reading.problem = "HTTP status " + std::to_string(status);
        return 0;
    }
    if (bytes > reading.request.maxBodyBytes - reading.body.size()) {
        reading.problem = kHttpTooLarge;
        return 0;
    }
    reading.body.append(data, bytes);
    reading.events.progressed(reading.body.size());
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Reading*>(user)->events.cancelled() ? 1 : 0;
}

HttpResponse failure(std::string problem) {
    return HttpResponse{false, {}, std::move(problem)};
}

} // namespace

HttpResponse runCurlFetch(const CurlFetchRequest& request, CurlFetchEvents& events) {
    const std::unique_ptr<CURL, CurlDeleter> easy(curl_easy_init());
    const std::unique_ptr<curl_slist, CurlDeleter> headers(
        curl_slist_append(nullptr, "Accept-Encoding: identity"));
    if (!easy || !headers)
        return failure("no memory for the fetch");
    Reading reading{easy.get(), request, events, 0, {}, {}};
    char error[CURL_ERROR_SIZE] = "";
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    // The program's signal handlers stay as they are; name lookups run on curl's own
    // thread, so none needs an alarm.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    // An announced length over the limit is refused before any of the body is read.
    const auto announcedLimit = static_cast<curl_off_t>(
        std::min<std::uint64_t>(request.maxBodyBytes, std::numeric_limits<curl_off_t>::max()));
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, announcedLimit);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &reading);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reading);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &reading);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    // The system's folder of trusted certificates (curl's CA path) stays in use beside it.
    if (!request.extraCertificates.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, request.extraCertificates.c_str());

    const CURLcode code = curl_easy_perform(handle);
    if (!reading.problem.empty())
        return failure(reading.problem);
    switch (code) {
    case CURLE_OK:
        if (const long status = statusOf(handle); status != kHttpOk)
            return failure("HTTP status " + std::to_string(status));
        return HttpResponse{true, std::move(reading.body), {}};
    case CURLE_FILESIZE_EXCEEDED:
        return failure(kHttpTooLarge);
    case CURLE_UNSUPPORTED_PROTOCOL:
        // The address itself was https, so only a redirect can lead elsewhere.
        return failure("redirected to an address that is not https");
    default:
        return failure(error[0] ? error : curl_easy_strerror(code));
    }
}

} // namespace korvane
