// The HTTPS client against a hostile loopback server in a process of its own: what it
// keeps is bounded where it reads, so floods end the fetch and its connection by
// themselves, and a fetch given up lets go of its connection and never calls back.

#include "platform/crypto/CurlHttpClient.h"
#include "platform/HostileHttpsPeer.h"
#include "platform/ThreadedPostQueue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace korvane {
namespace {

using namespace std::chrono_literals;

// Limits are in bytes.
constexpr std::uint64_t kMiB = 1024 * 1024;

// What a fetch told, in order.
struct Told {
    // headersEnded counts header-end calls, progress records each received count, and response is
    // set by the final answer.
    int headersEnded = 0;
    std::vector<std::uint64_t> progress;
    std::optional<HttpResponse> response;

    // The handlers capture this, so a Told must outlive its transfer and any loop run that may
    // call back.
    HttpHandlers handlers() {
        return HttpHandlers{[this](std::uint64_t received) { progress.push_back(received); },
                            [this] { ++headersEnded; },
                            [this](HttpResponse answer) { response = std::move(answer); }};
    }
};

class CurlHttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        // Without the interpreter the peer cannot start, so the test is skipped rather than
        // failed.
        if (::access(HostileHttpsPeer::kPython, X_OK) != 0)
            GTEST_SKIP() << "needs " << HostileHttpsPeer::kPython;
        ASSERT_TRUE(server.running());
        // The previous value is saved so TearDown can put it back for later tests.
        if (const char* before = std::getenv("SSL_CERT_FILE"))
            certificatesBefore = before;
        ::setenv("SSL_CERT_FILE", HostileHttpsPeer::kCertificate, 1);
    }
    void TearDown() override {
        if (certificatesBefore)
            ::setenv("SSL_CERT_FILE", certificatesBefore->c_str(), 1);
        else
            ::unsetenv("SSL_CERT_FILE");
    }

    // Runs the event loop until `told` has its answer.
    bool answered(const Told& told) {
        // Each wait allows 20 s for the next post. A silence that long gives false.
        while (!told.response)
            if (!loop.runNext(20s))
                return false;
        return true;
    }
    // The end of the connection that asked for `path`, as the server saw it.
    std::optional<HostileHttpsPeer::Event> endOf(const std::string& path) {
        // Skips "requested" events and other paths until this path's end, or until 40 s pass
        // without any event.
        while (const auto event = server.next(40s))
            if (event->path == path && event->what != "requested")
                return event;
        return std::nullopt;
    }

    HostileHttpsPeer server;
    std::optional<std::string> certificatesBefore;
    ThreadedPostQueue loop;
    // The client sits in an optional so one test can destroy it mid-fetch. It is declared after
    // the loop it posts to.
    std::optional<CurlHttpClient> client{std::in_place, loop};
};

TEST_F(CurlHttpClientTest, KeepsNoMoreThanItsLimitsAndEndsEachConnectionItself) {
    struct Case {
        const char* path;
        std::uint64_t limit;
        std::optional<std::string> body; // none: the fetch fails
        const char* problem;
        int headersEnded;
    };
    // The limit of 2 is below the three bytes of "9.0". headersEnded is 1 only where the headers
    // were complete before the failure.
    const Case cases[] = {
        {"/good/korvane.ver", 64, "9.0", "", 1},
        {"/good/korvane.ver", 2, std::nullopt, kHttpTooLarge, 0},
        {"/flood-headers/korvane.ver", kMiB, std::nullopt,
         "the answer's headers are longer than 64 KiB", 0},
        {"/endless/korvane.ver", kMiB, std::nullopt, kHttpTooLarge, 1},
        {"/declared-huge/korvane.ver", kMiB, std::nullopt, kHttpTooLarge, 0},
        {"/not-found/korvane.ver", kMiB, std::nullopt, "HTTP status 404", 1},
        {"/to-http/korvane.ver", kMiB, std::nullopt, "redirected to an address that is not https",
         0},
    };
    for (const Case& c : cases) {
        Told told;
        const auto transfer = client->get(server.url(c.path), c.limit, told.handlers());
        ASSERT_TRUE(answered(told)) << c.path;
        // The response is ok exactly when a body is expected.
        EXPECT_EQ(told.response->ok, c.body.has_value())
            << c.path << ": " << told.response->problem;
        EXPECT_EQ(told.response->body, c.body.value_or("")) << c.path;
        EXPECT_EQ(told.response->problem, c.problem) << c.path;
        EXPECT_EQ(told.headersEnded, c.headersEnded) << c.path;
        // Even under floods, progress never reports more than the limit.
        for (const std::uint64_t received : told.progress)
            EXPECT_LE(received, c.limit) << c.path;
        const auto end = endOf(c.path);
        ASSERT_TRUE(end) << c.path;
        // The client closed the connection itself, rather than the server giving up with "held".
        EXPECT_EQ(end->what, "closed-by-client") << c.path;
    }
}

TEST_F(CurlHttpClientTest, RefusesEveryAddressButHttpsFromTheEventLoop) {
    // substr(5) drops "https" and keeps "://…", so the address becomes an http or ftp one.
    for (const std::string& url :
         {std::string("http") + server.url("/good/x").substr(5),
          std::string("ftp") + server.url("/good/x").substr(5), std::string("not a url")}) {
        Told told;
        const auto transfer = client->get(url, kMiB, told.handlers());
        // Refusals arrive through the loop, never during get.
        EXPECT_FALSE(told.response) << "answered during the call";
        ASSERT_TRUE(answered(told)) << url;
        EXPECT_FALSE(told.response->ok);
        EXPECT_EQ(told.response->problem, "only https addresses are fetched");
    }
}

TEST_F(CurlHttpClientTest, TrustsOnlyTheSystemsCertificatesAndThoseOfSslCertFile) {
    ::unsetenv("SSL_CERT_FILE");
    Told told;
    const auto transfer = client->get(server.url("/good/korvane.ver"), 64, told.handlers());
    ASSERT_TRUE(answered(told));
    EXPECT_FALSE(told.response->ok);
    EXPECT_NE(told.response->problem.find("certificate"), std::string::npos)
        << told.response->problem;
}

TEST_F(CurlHttpClientTest, AFetchGivenUpLetsGoOfItsConnectionAndNeverCallsBack) {
    for (const char* path : {"/endless/x", "/stall/x"}) {
        Told told;
        // A 1 GiB limit keeps the limit from ending the fetch.
        auto transfer = client->get(server.url(path), 1024 * kMiB, told.handlers());
        const auto requested = server.next(10s);
        ASSERT_TRUE(requested) << path;
        EXPECT_EQ(requested->what, "requested") << path;
        // Dropping the transfer handle gives up the fetch.
        transfer.reset();
        const auto end = endOf(path);
        ASSERT_TRUE(end) << path;
        EXPECT_EQ(end->what, "closed-by-client") << path;
        // Anything still posted runs here, and none of it may deliver a response.
        loop.doEvents();
        EXPECT_FALSE(told.response) << path;
    }
}

TEST_F(CurlHttpClientTest, DestroyingTheClientEndsItsFetches) {
    Told told;
    const auto transfer = client->get(server.url("/endless/x"), 1024 * kMiB, told.handlers());
    // Waits for one post so the fetch is under way before the client is destroyed.
    ASSERT_TRUE(loop.runNext(10s)) << "no news of the body";
    client.reset();
    const auto end = endOf("/endless/x");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->what, "closed-by-client");
    loop.doEvents();
    EXPECT_FALSE(told.response);
}

} // namespace
} // namespace korvane
