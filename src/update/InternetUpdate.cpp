/*
 * Runs the update as a chain of background fetches through one LimitedFetch, each callback
 * starting the next: the version file, then the change notes, then, once the user agrees or Update
 * is called, the installer and its signature. busy_ is set for the whole chain and cleared at each
 * of its ends, so a second check or update cannot start meanwhile. downloading_ marks the part
 * that cancelDownload may stop. fetchedVersion_ carries the version from the check to the
 * download, and the stored installer's path and bytes wait in storedPath_ and installer_ until the
 * signature arrives.
 */
#include "update/InternetUpdate.h"

#include "core/Conversions.h"
#include "core/Log.h"
#include "core/SettingKeys.h"
#include "update/TrustedComment.h"
#include "update/UpdateLocation.h"
#include "update/UpdateMessages.h"

#include <utility>

namespace korvane {

InternetUpdate::InternetUpdate(UpdateServices services, std::string running)
    : services_(services), running_(std::move(running)), fetch_(services.http, services.scheduler) {
}

void InternetUpdate::TestAndUpdate() {
    check(true);
}

void InternetUpdate::Test() {
    check(false);
}

void InternetUpdate::Update() {
    // Update reuses the version found by the last check; with none, download reports a failure
    // instead of fetching anything.
    if (busy_)
        return;
    busy_ = true;
    download();
}

void InternetUpdate::cancelDownload() {
    // Only a download can be cancelled; a check still fetching the version or the notes runs on.
    if (!downloading_)
        return;
    logInfo("update: the download was cancelled");
    // Cancelling drops the fetch's callback, so installerFetched or signatureFetched never run for
    // this download.
    fetch_.cancel();
    // When cancelled while the signature is being fetched, the installer is already stored; this
    // removes the file and the kept bytes.
    discardStored();
    downloading_ = false;
    busy_ = false;
    if (ShowStatus)
        services_.host.closeStatus();
    services_.host.raised(UpdateEvent::UpdateCanceled);
}

void InternetUpdate::discardStored() {
    installer_.clear();
    // std::exchange empties storedPath_ in the same step, so one call discards the file at most
    // once.
    const std::string path = std::exchange(storedPath_, {});
    if (!path.empty())
        services_.files.discard(path);
}

std::string InternetUpdate::folder() {
    return services_.settings.text(keys::UpdateURL);
}

std::string InternetUpdate::installerName() const {
    // For example, an UpdateFile of "KorvaneInstall.run" gives "korvaneinstall.run", which is used
    // both to store the installer and to match the signature's trusted comment.
    return toLowerAscii(UpdateFile);
}

void InternetUpdate::check(bool offer) {
    // The notice comes before the busy test because a download keeps busy_ set, so the check
    // itself is then refused.
    if (downloading_ && ShowMessage)
        message(kDownloadUnderwayMessage, kOkInformation);
    if (busy_)
        return;
    busy_ = true;
    // Cleared here so that a check which finds nothing newer leaves Update no version to download.
    fetchedVersion_.clear();
    fetch_.start(updateFileUrl(folder(), std::string(kProgramTitle) + ".ver"), kVersionLimit,
                 [this, offer](std::optional<std::string> version) {
                     versionFetched(offer, std::move(version));
                 });
}

void InternetUpdate::versionFetched(bool offer, std::optional<std::string> version) {
    // A failed fetch and an empty version file are both reported as an unreachable folder.
    if (!version || version->empty()) {
        if (ShowMessage)
            message(kConnectionFailedMessage, kOkInformation);
        testEnded(offer);
        return;
    }
    if (!isNewerVersion(*version, running_)) {
        if (ShowMessage)
            message(kNoNewerVersionMessage, kOkInformation);
        testEnded(offer);
        return;
    }
    fetchedVersion_ = namedVersion(*version);
    // The notes file is named after the version found, so a fetchedVersion_ of "2.1" asks for
    // "Korvane.2.1.msg".
    const std::string notesFile = std::string(kProgramTitle) + "." + fetchedVersion_ + ".msg";
    fetch_.start(
        updateFileUrl(folder(), notesFile), kNotesLimit,
        [this, offer](std::optional<std::string> notes) { notesFetched(offer, std::move(notes)); });
}

void InternetUpdate::notesFetched(bool offer, std::optional<std::string> notes) {
    // Missing notes do not stop the check; the description is then built with empty notes.
    const std::string description = describeUpdate(running_, fetchedVersion_, notes.value_or(""));
    if (!offer) {
        // A plain test shows the description whatever ShowMessage is set to.
        message(description, kOkInformation);
        testEnded(false);
        return;
    }
    const MessageAnswer answer = services_.host.messageBox(askToUpdate(description), kYesNoQuestion,
                                                           std::string(kUpdateTitle));
    if (answer == MessageAnswer::Yes) {
        // busy_ stays set, so the check and the download count as one run.
        download();
        return;
    }
    busy_ = false;
    services_.host.raised(UpdateEvent::UpdateCanceled);
}

void InternetUpdate::testEnded(bool offer) {
    busy_ = false;
    if (!offer)
        services_.host.raised(UpdateEvent::TestCompleted);
}

void InternetUpdate::download() {
    downloading_ = true;
    if (ShowStatus)
        services_.host.showStatus([this] { cancelDownload(); });
    services_.host.raised(UpdateEvent::DownloadStarted);
    // This is reached through Update when no check has found a newer version, or when the last
    // check cleared the version.
    if (fetchedVersion_.empty()) {
        // No version was found that the installer's signature could vouch for.
        logWarning("update: no newer version has been found to download");
        downloadFailed();
        return;
    }
    // The installer gets progress reports for the notice and the least-rate limit, so a slow link
    // ends the download.
    fetch_.start(
        updateFileUrl(folder(), installerName()), kInstallerLimit,
        [this](std::optional<std::string> installer) { installerFetched(std::move(installer)); },
        [this](std::uint64_t received) {
            if (ShowStatus)
                services_.host.showProgress(received);
        },
        kLeastDownloadRate);
}

void InternetUpdate::installerFetched(std::optional<std::string> installer) {
    if (!installer) {
        downloadFailed();
        return;
    }
    const StoredInstaller stored = services_.files.store(installerName(), *installer);
    if (stored.path.empty()) {
        logWarning("update: the installer cannot be stored: " + stored.problem);
        downloadFailed("The installer cannot be stored: " + stored.problem);
        return;
    }
    // Both are kept until the signature arrives: the path to start or discard the file, the bytes
    // to verify.
    storedPath_ = stored.path;
    installer_ = std::move(*installer);
    fetch_.start(
        updateFileUrl(folder(), installerName() + std::string(kSignatureSuffix)), kSignatureLimit,
        [this](std::optional<std::string> signature) { signatureFetched(std::move(signature)); },
        {}, kLeastDownloadRate);
}

void InternetUpdate::signatureFetched(std::optional<std::string> signature) {
    // Taken out at once so that every path below leaves nothing kept.
    const std::string path = std::exchange(storedPath_, {});
    const std::string installer = std::exchange(installer_, {});
    std::string problem;
    std::string reason; // for the user, when this computer is the cause
    if (!signature) {
        problem = "its signature cannot be fetched";
    } else {
        // The signature is checked against the public key from the settings, over the same bytes
        // that were stored.
        const SignatureVerdict verdict = services_.signatures.verify(
            services_.settings.text(keys::UpdatePublicKey), *signature, installer);
        if (!verdict.valid)
            problem = verdict.problem;
        else if (!trustedCommentNames(verdict.trustedComment, installerName(), fetchedVersion_))
            problem = "its signature is for another file or version: " + verdict.trustedComment;
        else if (const std::string notStarted = services_.files.start(path); !notStarted.empty())
            problem = notStarted, reason = "The installer cannot be started: " + notStarted;
    }
    // The stored file is removed on every failure; reason is set only when starting it failed, so
    // only then does the user see this computer named as the cause.
    if (!problem.empty()) {
        logWarning("update: the installer is not started: " + problem);
        services_.files.discard(path);
        downloadFailed(reason);
        return;
    }
    downloading_ = false;
    busy_ = false;
    // UpdateStarted is raised before the notice closes.
    services_.host.raised(UpdateEvent::UpdateStarted);
    if (ShowStatus)
        services_.host.closeStatus();
}

void InternetUpdate::downloadFailed(std::string_view reason) {
    downloading_ = false;
    if (ShowStatus)
        services_.host.closeStatus();
    services_.host.raised(UpdateEvent::DownloadFailed);
    message(updateFailedMessage(manualDownloadSite(folder()), reason), kOkCritical);
    // busy_ is cleared only after the failure message has been shown.
    busy_ = false;
}

void InternetUpdate::message(std::string_view text, MessageStyle style) {
    services_.host.messageBox(std::string(text), style, std::string(kUpdateTitle));
}

} // namespace korvane
