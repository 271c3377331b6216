/*
 * Drives one synchronisation window. The constructor sets up two one-second timers and places the
 * window, activate starts the engine once, and the engine calls back through syncProgress and
 * syncEnded. An ended run goes to the retry countdown, the close countdown, or simply ends. User
 * actions and the close countdown lead to Close, which stops the timers and the engine before
 * closing the window, and unload then restores what the constructor disabled.
 */
#include "timesync/TimeSyncExec.h"

#include "core/Conversions.h"
#include "timesync/NtsGroup.h"
#include "timesync/SyncLogText.h"
#include "timesync/TimeSyncPlacement.h"

#include <utility>

namespace korvane {

namespace {

constexpr int kTickMs = 1000;

// After an attempt that could not reach its server, for someone at the window.
std::vector<std::string> adviceLines(const RetryAdvice& advice, DateValue today) {
    if (advice.cause == RetryCause::Unreachable)
        return {
            "ERROR:  The connection has timed out.",
            "First, make sure you're connected to the Internet.",
            "If you are, click on the \"Retry\" button to make another attempt, or",
            "   click on the \"Settings\" button to switch to a different time server.",
            "If you're using a firewall or other type of Internet filter, make sure",
            "   the program can access " + portText(advice) + ".",
        };
    std::vector<std::string> lines = retryCauseLines(advice, today);
    lines.push_back("Then click on the \"Retry\" button to make another attempt, or");
    lines.push_back("   click on the \"Settings\" button to switch to a different time server.");
    return lines;
}

} // namespace

// Members are built in declaration order, so record_ and both timers exist before engine_, which
// gets this object as its listener.
TimeSyncExec::TimeSyncExec(TimeSyncExecView& view, TimeSyncHost& host, TimeSyncServices services,
                           RequestFlags runFlags)
    : view_(view), host_(host), clock_(services.clock), settings_(services.settings),
      directory_(services.directory), rememberSntpServer_(std::move(services.rememberSntpServer)),
      setsClock_((runFlags & kSetClockFlag) != 0),
      record_(services.settings, services.directory, services.clock),
      retryTimer_(services.scheduler.createTimer()), closeTimer_(services.scheduler.createTimer()),
      engine_(services.engine(), runFlags, *this) {
    for (auto* timer : {retryTimer_.get(), closeTimer_.get()})
        timer->setInterval(kTickMs);
    retryTimer_->onTick([this] { retryTick(); });
    closeTimer_->onTick([this] { closeTick(); });

    host_.setSyncMenuEnabled(false);
    const auto dialog = host_.optionsDialog();
    // The Sync Now button is disabled only when a dialog is open; unload re-enables it under the
    // same test.
    if (dialog)
        host_.setSyncNowButtonEnabled(false);
    const WindowPosition computed = defaultTimeSyncPosition(host_.workArea(), dialog);
    float left = static_cast<float>(computed.left);
    float top = static_cast<float>(computed.top);
    // The computed position is stored as the saved position before the window moves there.
    settings_.assignSingle(keys::SyncLeft, left, singleText(left));
    settings_.assignSingle(keys::SyncTop, top, singleText(top));
    view_.moveTo(left, top);
    view_.clearLog();
}

TimeSyncExec::~TimeSyncExec() = default;

void TimeSyncExec::activate() {
    if (!firstActivate_)
        return;
    firstActivate_ = false;
    StartSync();
}

void TimeSyncExec::StartSync() {
    view_.setBusyPointer(true);
    retryTimer_->setEnabled(false);
    view_.setStatusText("");
    view_.showRetryAndSettings(false);
    view_.setCancelCaption("Cancel");
    view_.clearLog();
    engine_.start(syncSources(directory_.ChosenHost(), settings_.booleanTest(keys::NtsAgreement)));
}

void TimeSyncExec::syncProgress(const SyncProgress& progress) {
    // The host is remembered only for runs that set the clock, and only when a callback was given.
    if (const auto* asking = std::get_if<Asking>(&progress);
        asking && setsClock_ && rememberSntpServer_)
        rememberSntpServer_(asking->source.server);
    addLogLines(syncLogLines(progress));
    if (const auto* measured = std::get_if<ReplyMeasured>(&progress))
        record_.measured(measured->measurement);
}

void TimeSyncExec::syncEnded(const SyncOutcome& outcome) {
    addLogLines(syncLogLines(outcome));
    // Advice means a retryable failure: nothing is kept in the record, and the countdown takes
    // over.
    if (const auto advice = retryAdvice(outcome)) {
        addLogLines(adviceLines(*advice, clock_.localNow()));
        ShowFailure(advice->retryDelaySeconds);
        return;
    }
    record_.ended(outcome);
    // Servers that do not agree fail with no delay, so Retry must be pressed; anything else
    // without an answer just ends.
    if (answered(outcome))
        FinishRun();
    else if (std::holds_alternative<NotAgreed>(outcome))
        ShowFailure(0);
    else
        endWithoutResult();
}

void TimeSyncExec::addLogLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        AddLogLine(line);
}

void TimeSyncExec::ShowFailure(int retryDelaySeconds) {
    view_.showRetryAndSettings(true);
    view_.setBusyPointer(false);
    retryCountdown_ = retryDelaySeconds;
    // With a delay of 10, this call shows 10 at once and each tick shows one less. A tick that
    // finds 0 retries, ten seconds later.
    if (retryCountdown_ > 0)
        retryTick();
    view_.attemptEnded(SyncAttemptResult::Failed);
}

void TimeSyncExec::endWithoutResult() {
    view_.setBusyPointer(false);
    view_.attemptEnded(SyncAttemptResult::EndedWithoutResult);
}

void TimeSyncExec::FinishRun() {
    view_.showRetryAndSettings(false);
    view_.setCancelCaption("Close");
    view_.setBusyPointer(false);
    // The first tick runs at once and shows 10, and later ticks count down to 1. The tick after
    // that, ten seconds on, closes the window.
    closeCountdown_ = 11;
    closeTick();
    view_.attemptEnded(SyncAttemptResult::Finished);
}

void TimeSyncExec::retryTick() {
    if (retryCountdown_ != 0) {
        retryTimer_->setEnabled(true);
        view_.setStatusText("Synchronization auto-retry in " + std::to_string(retryCountdown_) +
                            " seconds");
        --retryCountdown_;
        return;
    }
    // The timer is stopped before retrying, so no tick fires during the new attempt.
    retryTimer_->setEnabled(false);
    view_.setStatusText("");
    retry();
}

void TimeSyncExec::retryClicked() {
    // Whoever presses Retry is there to watch: the waits grow again from the first.
    engine_.resetRetryDelay();
    retry();
}

void TimeSyncExec::retry() {
    // A pending close countdown is stopped, so retrying after a finished run cannot close the new
    // attempt.
    closeTimer_->setEnabled(false);
    view_.setStatusText("");
    StartSync();
}

void TimeSyncExec::closeTick() {
    closeTimer_->setEnabled(true);
    // The countdown is read before it drops, so the closing case is the tick that finds 1.
    const int value = closeCountdown_--;
    if (value == 1) {
        view_.setStatusText("Closing now");
        Close();
        return;
    }
    view_.setStatusText("Closing in " + std::to_string(closeCountdown_) + " seconds");
}

void TimeSyncExec::settingsClicked() {
    host_.showTimeServerSettings();
    Close();
}

void TimeSyncExec::cancelClicked() {
    Close();
}

void TimeSyncExec::KeyUp(KeyCode key) {
    if (key == KeyCode::Escape)
        Close();
}

void TimeSyncExec::Close() {
    for (auto* timer : {retryTimer_.get(), closeTimer_.get()})
        timer->setEnabled(false);
    engine_.stop();
    view_.closeWindow();
}

void TimeSyncExec::unload(double leftTwips, double topTwips) {
    // The position is saved only when no options dialog is open; with one open, the constructor
    // placed the window from the dialog's layout.
    if (!host_.optionsDialog()) {
        settings_.writeSingle(keys::SyncLeft, static_cast<float>(leftTwips));
        settings_.writeSingle(keys::SyncTop, static_cast<float>(topTwips));
    } else {
        host_.setSyncNowButtonEnabled(true);
    }
    view_.setBusyPointer(false);
    host_.setSyncMenuEnabled(true);
}

std::vector<std::string> TimeSyncExec::socketTags() const {
    return engine_.socketTags();
}

} // namespace korvane
