#pragma once
// The update check: fetches the newest version's number from the release folder,
// describes a newer one with its change notes and, when the user agrees, downloads its
// installer and the installer's signature, checks the signature against the project's
// public key, and only then starts the installer and tells the host, which ends the
// program. Every fetch runs in the background, one after another, so the program
// answers all the while; the messages come in the same order as if it waited.

#include "platform/HttpClient.h"
#include "platform/InstallerFiles.h"
#include "platform/Scheduler.h"
#include "platform/SignatureVerifier.h"
#include "settings/Settings.h"
#include "update/LimitedFetch.h"
#include "update/UpdateHost.h"
#include "update/UpdateVersion.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

inline constexpr std::string_view kProgramTitle = "Korvane";
inline constexpr std::string_view kInstallerFile = "korvaneinstall.run";
inline constexpr std::string_view kSignatureSuffix = ".minisig";
inline constexpr std::uint64_t kVersionLimit = 64;
inline constexpr std::uint64_t kNotesLimit = 64 * 1024;
inline constexpr std::uint64_t kInstallerLimit = 256 * 1024 * 1024;
inline constexpr std::uint64_t kSignatureLimit = 4096;
// The installer's download is given up below this rate (bytes a second over 30 s).
inline constexpr std::uint64_t kLeastDownloadRate = 16 * 1024;

struct UpdateServices {
    Scheduler& scheduler;
    HttpClient& http;
    InstallerFiles& files;
    const SignatureVerifier& signatures;
    // The release folder (UpdateURL) and the public key (UpdatePublicKey).
    Settings& settings;
    UpdateHost& host;
};

class InternetUpdate {
public:
    explicit InternetUpdate(UpdateServices services, std::string running = runningVersion());

    // Show the download notice; show the messages for an unreachable folder and for
    // no newer version. A check under way follows the switches as they are when it
    // comes to show something.
    bool ShowStatus = true;
    bool ShowMessage = true;
    // The installer's name in the release folder.
    std::string UpdateFile{kInstallerFile};

    // Check, describe and offer the update. Does nothing while a check is under way;
    // during a download says so (when ShowMessage is set).
    void TestAndUpdate();
    // Check and describe only; raises TestCompleted at the end of every path.
    void Test();
    // Download, check and start the installer of the version found by the last check.
    void Update();
    // Stops a download under way (the notice's Cancel) and raises UpdateCanceled.
    void cancelDownload();
    bool busy() const { return busy_; }

private:
    std::string folder();
    std::string installerName() const;
    void download();
    void check(bool offer);
    void versionFetched(bool offer, std::optional<std::string> version);
    void notesFetched(bool offer, std::optional<std::string> notes);
    void installerFetched(std::optional<std::string> installer);
    void signatureFetched(std::optional<std::string> signature);
    void testEnded(bool offer);
    void downloadFailed(std::string_view reason = {});
    void discardStored();
    void message(std::string_view text, MessageStyle style);

    UpdateServices services_;
    const std::string running_;
    LimitedFetch fetch_;
    bool busy_ = false;
    bool downloading_ = false;
    std::string fetchedVersion_;
    std::string installer_;
    std::string storedPath_;
};

} // namespace korvane
