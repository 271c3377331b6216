// The HTTPS client against a hostile loopback server: a fetch given up closes its
// connection at once, so neither a flood nor a stall outlives it or blocks later fetches.

#include "HostileHttpsServer.h"
#include "platform/qt/QtHttpClient.h"
#include "platform/qt/QtScheduler.h"
#include "update/LimitedFetch.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {
namespace {

class QtHttpClientHostile : public testing::Test {
protected:
    static constexpr int kHeaderLimitMs = 1000;

    QtHttpClientHostile() {
        qputenv("SSL_CERT_FILE", server.certificateFile().toLocal8Bit());
        client = std::make_unique<QtHttpClient>(kHeaderLimitMs);
    }
    ~QtHttpClientHostile() override { qunsetenv("SSL_CERT_FILE"); }

    std::string url(const char* path) const { return (server.origin() + path).toStdString(); }
    std::unique_ptr<HttpTransfer> get(const char* path, std::optional<HttpResponse>& answer) {
        return client->get(
            url(path), HttpHandlers{[](std::uint64_t) {},
                                    [&](HttpResponse response) { answer = std::move(response); }});
    }

    HostileHttpsServer server;
    std::unique_ptr<QtHttpClient> client;
};

TEST_F(QtHttpClientHostile, AFetchGivenUpDuringAFloodClosesItsConnectionAtOnce) {
    for (const char* path : {"/flood-headers", "/endless"}) {
        const std::int64_t before = server.bytesSent();
        std::optional<HttpResponse> answer;
        auto transfer = get(path, answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.bytesSent() - before > 1024 * 1024; }))
            << path;
        transfer.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 2000))
            << path << ": the connection lives on";
        EXPECT_FALSE(answer) << path;
    }
}

TEST_F(QtHttpClientHostile, HeadersWithoutEndAreGivenUpAtTheirLimit) {
    std::optional<HttpResponse> answer;
    const auto transfer = get("/flood-headers", answer);
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5 * kHeaderLimitMs));
    EXPECT_GE(elapsed.elapsed(), kHeaderLimitMs - 50);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->problem, "the answer's headers did not end in time");
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 2000));

    // A slow body after prompt headers is the stall limit's to judge, not this one's.
    std::optional<HttpResponse> endless;
    const auto body = get("/endless", endless);
    QTest::qWait(2 * kHeaderLimitMs);
    EXPECT_FALSE(endless.has_value());
}

TEST_F(QtHttpClientHostile, ABodyOverTheLimitEndsTheFetchAndItsConnection) {
    QtScheduler scheduler;
    LimitedFetch fetch(*client, scheduler);
    std::optional<std::optional<std::string>> result;
    fetch.start(url("/endless"), 1024 * 1024,
                [&](std::optional<std::string> body) { result = body; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 2000));
    EXPECT_LT(server.bytesSent(), 16 * 1024 * 1024);
}

TEST_F(QtHttpClientHostile, StalledFetchesGivenUpLeaveRoomForTheNextOne) {
    std::vector<std::optional<HttpResponse>> stalledAnswers(7);
    std::vector<std::unique_ptr<HttpTransfer>> stalled;
    for (auto& answer : stalledAnswers)
        stalled.push_back(get("/stall", answer));
    // Qt opens six connections to a host; the seventh fetch waits for one of them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests() == 6; }));
    stalled.clear();

    std::optional<HttpResponse> answer;
    const auto transfer = get("/good", answer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000))
        << "the good fetch never reached the server";
    EXPECT_TRUE(answer->ok) << answer->problem;
    EXPECT_EQ(answer->body, "9.0");
    EXPECT_EQ(server.requests(), 7);
}

} // namespace
} // namespace korvane
