/*
 * Runs the update check and download against an HTTP client, installer store and signature
 * verifier that each test controls, with time moved by a virtual scheduler. RecordingHost lists
 * every message box, notice change and raised event in one timeline, so a test compares the whole
 * sequence. A check reads the version file, fetches its notes and asks the question. It then
 * downloads the installer and its signature and verifies them against the stored key. The
 * installer starts only if they match; a failure discards what was stored.
 */
#include "update/InternetUpdate.h"

#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeInstallerFiles.h"
#include "platform/fake/FakeSignatureVerifier.h"
#include "platform/fake/MemorySettingsStore.h"
#include "update/UpdateMessages.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Timeline = std::vector<std::string>;

// Requests are expected at kBase, this folder in lower case with a trailing slash, while the
// failure box keeps the host as stored.
const std::string kFolder = "https://Example.COM/Downloads";
const std::string kBase = "https://example.com/downloads/";
const std::string kKey = "test key";
const std::string kInstaller = "#!/bin/sh\necho installing\n";
const std::string kConnectionBox = "box 64: A connection could not made at this time.\r\n"
                                   "Please try again later.";
const std::string kNoNewerBox = "box 64: No newer version is available.";
const std::string kFailedBox = "box 16: An error has occurred and the update has failed.\r\n"
                               "Download the new version of this application manually at "
                               "\r\nExample.COM";
const std::string kDescription =
    "The program's current version is 3.3.\r\nVersion 4.0 is available.";
const std::string kNotes = "Faster start.";
const std::string kDescriptionWithNotes = kDescription +
                                          "\r\n\r\nChanges included in this update:\r\n"
                                          "---------------------------------------\r\n" +
                                          kNotes;
const std::string kQuestionBox =
    "box 36: " + kDescriptionWithNotes + "\r\n\r\n\r\nDo you wish to update?";

// Indexes by the enum's value, so the names must stay in UpdateEvent's order from 0.
const char* eventName(UpdateEvent event) {
    constexpr const char* kNames[] = {"TestCompleted",  "TestFailed",    "DownloadStarted",
                                      "DownloadFailed", "UpdateStarted", "UpdateCanceled"};
    return kNames[static_cast<int>(event)];
}

// Everything the check shows and raises, in order; the question is answered `answer`.
struct RecordingHost : UpdateHost {
    Timeline timeline;
    MessageAnswer answer = MessageAnswer::Yes;
    std::vector<std::string> titles;
    // The notice's Cancel button while it is shown, and the progress it showed.
    std::function<void()> cancel;
    std::vector<std::uint64_t> progress;

    MessageAnswer messageBox(const std::string& text, MessageStyle style,
                             const std::string& title) override {
        timeline.push_back("box " + std::to_string(style.code()) + ": " + text);
        titles.push_back(title);
        // Only yes/no boxes return the chosen answer; every other box returns Ok.
        return style.buttons == MessageButtons::YesNo ? answer : MessageAnswer::Ok;
    }
    void showStatus(std::function<void()> cancelled) override {
        timeline.push_back("status shown");
        // Kept so a test can press Cancel while the notice is up; closeStatus drops it.
        cancel = std::move(cancelled);
    }
    void showProgress(std::uint64_t received) override { progress.push_back(received); }
    void closeStatus() override {
        timeline.push_back("status closed");
        cancel = nullptr;
    }
    void raised(UpdateEvent event) override { timeline.push_back(eventName(event)); }
};

struct InternetUpdateTest : ::testing::Test {
    VirtualScheduler scheduler;
    FakeHttpClient http{scheduler};
    FakeInstallerFiles files;
    FakeSignatureVerifier signatures;
    MemorySettingsStore store;
    Settings settings{store};
    RecordingHost host;
    // The running version is 3.3, so the version file decides whether anything is offered.
    InternetUpdate update{UpdateServices{scheduler, http, files, signatures, settings, host},
                          "3.3"};

    InternetUpdateTest() {
        settings.writeText(keys::UpdateURL, kFolder);
        settings.writeText(keys::UpdatePublicKey, kKey);
    }

    // Version 4.0 with its notes, installer and signature.
    void publish() {
        http.serve(kBase + "korvane.ver", "4.0");
        http.serve(kBase + "korvane.4.0.msg", kNotes);
        http.serve(kBase + "korvaneinstall.run", kInstaller);
        // The signed comment names the file and the version; the tamper cases change either one
        // and must fail verification.
        signInstaller(kKey, kInstaller, "file:korvaneinstall.run version:4.0");
    }
    void signInstaller(const std::string& key, const std::string& data,
                       const std::string& comment) {
        http.serve(kBase + "korvaneinstall.run.minisig", signatures.sign(key, data, comment));
    }
    Timeline testAndUpdate(bool showStatus = true, bool showMessage = true) {
        update.ShowStatus = showStatus;
        update.ShowMessage = showMessage;
        update.TestAndUpdate();
        // TestAndUpdate returns before any network answer; runPending drives the whole check,
        // after which it must no longer be busy.
        EXPECT_TRUE(host.timeline.empty()) << "nothing is shown before the first answer";
        scheduler.runPending();
        EXPECT_FALSE(update.busy());
        // Empties the timeline as it returns it, so each call in a loop starts clean.
        return std::exchange(host.timeline, {});
    }
};

// On success the notice closes last, after UpdateStarted; on failure it closes before
// DownloadFailed and the failure box.
const Timeline kStartedTimeline{kQuestionBox, "status shown", "DownloadStarted", "UpdateStarted",
                                "status closed"};
const Timeline kFailedTimeline{kQuestionBox,    "status shown",   "DownloadStarted",
                               "status closed", "DownloadFailed", kFailedBox};

TEST_F(InternetUpdateTest, StartsTheVerifiedInstallerAndTellsTheHostLast) {
    publish();
    EXPECT_EQ(testAndUpdate(), kStartedTimeline);
    // Version file, notes, installer, then signature, in that order.
    EXPECT_EQ(http.requests(),
              (std::vector<std::string>{kBase + "korvane.ver", kBase + "korvane.4.0.msg",
                                        kBase + "korvaneinstall.run",
                                        kBase + "korvaneinstall.run.minisig"}));
    ASSERT_EQ(files.started.size(), 1u);
    EXPECT_EQ(files.files.at(files.started[0]), kInstaller);
    EXPECT_TRUE(files.started[0].ends_with("/korvaneinstall.run"));
    for (const std::string& title : host.titles)
        EXPECT_EQ(title, " Korvane Update");
}

TEST_F(InternetUpdateTest, SwitchesDecideTheNoticeAndTheMessages) {
    struct Case {
        const char* version; // nullptr: unreachable
        bool showStatus, showMessage;
        Timeline expected;
    };
    // Without messages, an unreachable or current version shows nothing; without the notice, a
    // download shows no status lines.
    const Case cases[] = {
        {nullptr, true, true, {kConnectionBox}},
        {nullptr, true, false, {}},
        {"3.3", true, true, {kNoNewerBox}},
        {"3.3", true, false, {}},
        {"4.0", false, false, {kQuestionBox, "DownloadStarted", "UpdateStarted"}},
    };
    for (const Case& c : cases) {
        publish();
        if (!c.version)
            http.withdraw(kBase + "korvane.ver");
        else
            http.serve(kBase + "korvane.ver", c.version);
        EXPECT_EQ(testAndUpdate(c.showStatus, c.showMessage), c.expected)
            << (c.version ? c.version : "unreachable") << c.showStatus << c.showMessage;
    }
}

TEST_F(InternetUpdateTest, VersionFilesThatNameNoNewerVersion) {
    struct Case {
        std::string version;
        Timeline expected;
    };
    // An empty or over-long file reads as a failed connection; an equal, older, nine-character or
    // non-numeric version reads as no newer one.
    const Case cases[] = {
        {"", {kConnectionBox}},
        {std::string(65, '9'), {kConnectionBox}}, // over the version file's limit
        {"3.3", {kNoNewerBox}},
        {"3.2", {kNoNewerBox}},
        {"100000.00", {kNoNewerBox}}, // nine characters
        {"4.0 beta", {kNoNewerBox}},
    };
    for (const Case& c : cases) {
        http.serve(kBase + "korvane.ver", c.version);
        EXPECT_EQ(testAndUpdate(), c.expected) << c.version;
        EXPECT_TRUE(files.files.empty());
    }
}

TEST_F(InternetUpdateTest, ANumericallyNewerVersionIsOffered) {
    // 3.10 is newer than 3.3 only if the parts compare as numbers rather than as text.
    http.serve(kBase + "korvane.ver", "3.10");
    host.answer = MessageAnswer::No;
    const Timeline timeline = testAndUpdate();
    ASSERT_EQ(timeline.size(), 2u);
    EXPECT_EQ(timeline[0], "box 36: The program's current version is 3.3.\r\nVersion 3.10 is "
                           "available.\r\n\r\n\r\nDo you wish to update?")
        << "unreachable notes leave the description without them";
    EXPECT_EQ(timeline[1], "UpdateCanceled");
    EXPECT_EQ(http.requests().back(), kBase + "korvane.3.10.msg");
}

TEST_F(InternetUpdateTest, AVersionFileEndingInALineBreakIsOffered) {
    // The line ending is dropped, so both the description and the notes name end in plain "4.0".
    for (const char* version : {"4.0\n", "4.0\r\n"}) {
        http.serve(kBase + "korvane.ver", version);
        host.answer = MessageAnswer::No;
        const Timeline timeline = testAndUpdate();
        ASSERT_EQ(timeline.size(), 2u);
        EXPECT_EQ(timeline[0], "box 36: " + kDescription + "\r\n\r\n\r\nDo you wish to update?");
        EXPECT_EQ(http.requests().back(), kBase + "korvane.4.0.msg");
    }
}

TEST_F(InternetUpdateTest, NoChangesNothing) {
    publish();
    host.answer = MessageAnswer::No;
    EXPECT_EQ(testAndUpdate(), (Timeline{kQuestionBox, "UpdateCanceled"}));
    // Only the version file and the notes were fetched.
    EXPECT_EQ(http.requests().size(), 2u);
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(store.writeCount(), 2) << "only the test's own settings were written";
}

TEST_F(InternetUpdateTest, TestDescribesOnlyAndAlwaysCompletes) {
    publish();
    struct Case {
        const char* version;
        Timeline expected;
    };
    const Case cases[] = {
        {"4.0", {"box 64: " + kDescriptionWithNotes, "TestCompleted"}},
        {"3.3", {kNoNewerBox, "TestCompleted"}},
        {"", {kConnectionBox, "TestCompleted"}},
    };
    for (const Case& c : cases) {
        http.serve(kBase + "korvane.ver", c.version);
        // Test only describes: a newer version is shown in an information box, no question is
        // asked, and TestCompleted is raised even when the version file is empty.
        update.Test();
        scheduler.runPending();
        EXPECT_EQ(std::exchange(host.timeline, {}), c.expected) << c.version;
    }
    EXPECT_TRUE(files.files.empty());
}

TEST_F(InternetUpdateTest, AnInstallerThatCannotBeVouchedForIsDeletedAndNeverStarted) {
    struct Case {
        const char* name;
        std::function<void(InternetUpdateTest&)> tamper;
        bool stored;
        // Below the message, when this computer is the cause.
        std::string reason = {};
    };
    // stored marks cases where the installer reached the store before failing and must be
    // discarded; reason is set only for local store or start problems.
    const Case cases[] = {
        {"installer missing", [](auto& t) { t.http.withdraw(kBase + "korvaneinstall.run"); },
         false},
        {"installer oversized",
         [](auto& t) { t.http.stall(kBase + "korvaneinstall.run", kInstallerLimit + 1); }, false},
        {"folder not writable", [](auto& t) { t.files.storeProblem = "read-only"; }, false,
         "The installer cannot be stored: read-only"},
        {"signature missing",
         [](auto& t) { t.http.withdraw(kBase + "korvaneinstall.run.minisig"); }, true},
        {"signature malformed",
         [](auto& t) { t.http.serve(kBase + "korvaneinstall.run.minisig", "garbage"); }, true},
        {"another key",
         [](auto& t) {
             t.signInstaller("other key", kInstaller, "file:korvaneinstall.run version:4.0");
         },
         true},
        {"changed file",
         [](auto& t) { t.http.serve(kBase + "korvaneinstall.run", kInstaller + " "); }, true},
        {"signed for an older version",
         [](auto& t) { t.signInstaller(kKey, kInstaller, "file:korvaneinstall.run version:3.9"); },
         true},
        {"signed for another file",
         [](auto& t) { t.signInstaller(kKey, kInstaller, "file:other.run version:4.0"); }, true},
        {"cannot start", [](auto& t) { t.files.startProblem = "no exec"; }, true,
         "The installer cannot be started: no exec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files = FakeInstallerFiles();
        publish();
        c.tamper(*this);
        Timeline expected = kFailedTimeline;
        // The local reason follows the failure box after a blank line.
        if (!c.reason.empty())
            expected.back() += "\r\n\r\n" + c.reason;
        EXPECT_EQ(testAndUpdate(), expected);
        EXPECT_TRUE(files.started.empty());
        EXPECT_TRUE(files.files.empty()) << "nothing is left behind";
        EXPECT_EQ(files.discarded.size(), c.stored ? 1u : 0u);
    }
}

TEST_F(InternetUpdateTest, AStalledDownloadFailsAfterThirtySeconds) {
    publish();
    // The installer sends 1000 bytes and then nothing.
    http.stall(kBase + "korvaneinstall.run", 1000);
    update.TestAndUpdate();
    // One millisecond short of the limit the download is still open; the last millisecond fails it
    // and closes the transfer.
    scheduler.advance(kStallLimitMs - 1);
    EXPECT_EQ(host.timeline, (Timeline{kQuestionBox, "status shown", "DownloadStarted"}));
    EXPECT_TRUE(update.busy());
    scheduler.advance(1);
    EXPECT_EQ(host.timeline, kFailedTimeline);
    EXPECT_EQ(http.openTransfers(), 0);
}

TEST_F(InternetUpdateTest, ADownloadBelowTheLeastRateFailsWhileTheNoticeShowsWhatArrived) {
    publish();
    http.stall(kBase + "korvaneinstall.run", 1000);
    update.TestAndUpdate();
    scheduler.runPending();
    // A byte every five seconds: progress enough for the stall limit, never for the rate.
    for (std::uint64_t received = 1001; received <= 1005; ++received) {
        scheduler.advance(5000);
        http.trickle(kBase + "korvaneinstall.run", received);
    }
    EXPECT_EQ(host.timeline, (Timeline{kQuestionBox, "status shown", "DownloadStarted"}));
    // The loop used 25000 ms, so this brings the total to kStallLimitMs; the download fails there
    // although bytes kept arriving.
    scheduler.advance(kStallLimitMs - 25000);
    EXPECT_EQ(host.timeline, kFailedTimeline);
    // Every byte count reached the notice, starting with the 1000 the stall served.
    EXPECT_EQ(host.progress, (std::vector<std::uint64_t>{1000, 1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(http.openTransfers(), 0);
    EXPECT_FALSE(update.busy());
}

TEST_F(InternetUpdateTest, CancelOnTheNoticeStopsTheDownloadAndLeavesNothing) {
    struct Case {
        const char* during;
        const char* stalls;
        std::size_t discarded;
    };
    // Cancelling during the signature leaves a stored installer to discard; cancelling during the
    // installer leaves nothing stored.
    const Case cases[] = {
        {"the installer", "korvaneinstall.run", 0},
        {"the signature", "korvaneinstall.run.minisig", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.during);
        files = FakeInstallerFiles();
        publish();
        http.stall(kBase + c.stalls);
        update.TestAndUpdate();
        scheduler.runPending();
        ASSERT_TRUE(host.cancel);
        host.cancel();
        EXPECT_EQ(std::exchange(host.timeline, {}),
                  (Timeline{kQuestionBox, "status shown", "DownloadStarted", "status closed",
                            "UpdateCanceled"}));
        EXPECT_EQ(http.openTransfers(), 0);
        EXPECT_FALSE(update.busy());
        EXPECT_EQ(files.discarded.size(), c.discarded);
        EXPECT_TRUE(files.files.empty());
        // Waiting out the fetch deadline brings no late failure from the cancelled transfers.
        scheduler.advance(kFetchDeadlineMs);
        EXPECT_TRUE(host.timeline.empty()) << "nothing follows a cancelled download";
        EXPECT_TRUE(files.started.empty());
    }
}

TEST_F(InternetUpdateTest, ACheckDuringADownloadSaysSo) {
    publish();
    http.stall(kBase + "korvaneinstall.run");
    update.TestAndUpdate();
    scheduler.runPending();
    const std::size_t requests = http.requests().size();
    host.timeline.clear();
    update.ShowMessage = true;
    update.TestAndUpdate();
    // A second check during a download only shows an information box and makes no request.
    EXPECT_EQ(host.timeline,
              (Timeline{"box 64: An update is being downloaded. Its window shows how far it is."}));
    EXPECT_EQ(http.requests().size(), requests) << "the download goes on alone";
    EXPECT_TRUE(update.busy());
}

TEST_F(InternetUpdateTest, APlainHttpLocationIsNeverAsked) {
    settings.writeText(keys::UpdateURL, "http://example.com/downloads");
    http.serve("http://example.com/downloads/korvane.ver", "4.0");
    // A plain http folder is refused before any request, shown as a failed connection.
    EXPECT_EQ(testAndUpdate(), (Timeline{kConnectionBox}));
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(InternetUpdateTest, EachDownloadGetsAFreshFolderAndNothingLeftIsReused) {
    publish();
    files.startProblem = "no exec";
    EXPECT_EQ(testAndUpdate().back(),
              kFailedBox + "\r\n\r\nThe installer cannot be started: no exec");
    ASSERT_EQ(files.discarded.size(), 1u);
    files.startProblem.clear();
    // A file some other run left where the first download went is never started.
    files.files[files.discarded[0]] = "left over";
    EXPECT_EQ(testAndUpdate(), kStartedTimeline);
    ASSERT_EQ(files.started.size(), 1u);
    EXPECT_NE(files.started[0], files.discarded[0]);
    EXPECT_EQ(files.files.at(files.started[0]), kInstaller);
}

TEST_F(InternetUpdateTest, UpdateWithoutAFoundVersionFails) {
    publish();
    update.Update();
    scheduler.runPending();
    // Update without a found version fails at once, with no request made.
    EXPECT_EQ(host.timeline, (Timeline{"status shown", "DownloadStarted", "status closed",
                                       "DownloadFailed", kFailedBox}));
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(InternetUpdateTest, ACallWhileACheckRunsJoinsItWithItsSwitches) {
    publish();
    http.serve(kBase + "korvane.ver", "3.3");
    update.ShowMessage = false;
    update.TestAndUpdate();
    update.ShowMessage = true;
    update.TestAndUpdate();
    scheduler.runPending();
    // The second call joins the running check and its ShowMessage applies, so the no-newer box
    // appears after a single version request.
    EXPECT_EQ(host.timeline, (Timeline{kNoNewerBox}));
    EXPECT_EQ(http.requests().size(), 1u);
}

} // namespace
} // namespace korvane
