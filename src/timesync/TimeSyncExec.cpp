#include "timesync/TimeSyncExec.h"

#include "core/Conversions.h"
#include "timesync/TimeSyncPlacement.h"

#include <utility>

namespace korvane {

namespace {

constexpr int kTickMs = 1000;

} // namespace

TimeSyncExec::TimeSyncExec(TimeSyncExecView& view, TimeSyncHost& host, TimeSyncServices services,
                           RequestFlags runFlags)
    : view_(view), host_(host), settings_(services.settings),
      retryTimer_(services.scheduler.createTimer()), closeTimer_(services.scheduler.createTimer()),
      engine_(std::move(services), runFlags, *this) {
    for (auto* timer : {retryTimer_.get(), closeTimer_.get()})
        timer->setInterval(kTickMs);
    retryTimer_->onTick([this] { RetryTick(); });
    closeTimer_->onTick([this] { CloseTick(); });

    host_.setSyncMenuEnabled(false);
    const auto dialog = host_.optionsDialog();
    if (dialog)
        host_.setSyncNowButtonEnabled(false);
    const WindowPosition computed = DefaultTimeSyncPosition(host_.workArea(), dialog);
    float left = static_cast<float>(computed.left);
    float top = static_cast<float>(computed.top);
    settings_.assignSingle(keys::SyncLeft, left, singleText(left));
    settings_.assignSingle(keys::SyncTop, top, singleText(top));
    view_.moveTo(left, top);
    view_.clearLog();
}

TimeSyncExec::~TimeSyncExec() = default;

void TimeSyncExec::Activate() {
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
    engine_.Start();
}

void TimeSyncExec::ShowFailure(int retryDelaySeconds) {
    view_.showRetryAndSettings(true);
    view_.setBusyPointer(false);
    retryCountdown_ = retryDelaySeconds;
    RetryTick();
    view_.attemptEnded(SyncAttemptResult::Failed);
}

void TimeSyncExec::syncEndedWithoutResult() {
    view_.setBusyPointer(false);
    view_.attemptEnded(SyncAttemptResult::EndedWithoutResult);
}

void TimeSyncExec::FinishRun() {
    view_.showRetryAndSettings(false);
    view_.setCancelCaption("Close");
    view_.setBusyPointer(false);
    closeCountdown_ = 11;
    CloseTick();
    view_.attemptEnded(SyncAttemptResult::Finished);
}

void TimeSyncExec::RetryTick() {
    if (retryCountdown_ != 0) {
        retryTimer_->setEnabled(true);
        view_.setStatusText("Synchronization auto-retry in " + std::to_string(retryCountdown_) +
                            " seconds");
        --retryCountdown_;
        return;
    }
    retryTimer_->setEnabled(false);
    view_.setStatusText("");
    Retry();
}

void TimeSyncExec::RetryClicked() {
    // Whoever presses Retry is there to watch: the waits grow again from the first.
    engine_.ResetRetryDelay();
    Retry();
}

void TimeSyncExec::Retry() {
    closeTimer_->setEnabled(false);
    view_.setStatusText("");
    StartSync();
}

void TimeSyncExec::CloseTick() {
    closeTimer_->setEnabled(true);
    const int value = closeCountdown_--;
    if (value == 1) {
        view_.setStatusText("Closing now");
        Close();
        return;
    }
    view_.setStatusText("Closing in " + std::to_string(closeCountdown_) + " seconds");
}

void TimeSyncExec::SettingsClicked() {
    host_.showTimeServerSettings();
    Close();
}

void TimeSyncExec::CancelClicked() {
    Close();
}

void TimeSyncExec::KeyUp(KeyCode key) {
    if (key == KeyCode::Escape)
        Close();
}

void TimeSyncExec::Close() {
    for (auto* timer : {retryTimer_.get(), closeTimer_.get()})
        timer->setEnabled(false);
    engine_.Stop();
    view_.closeWindow();
}

void TimeSyncExec::Unload(double leftTwips, double topTwips) {
    if (!host_.optionsDialog()) {
        settings_.writeSingle(keys::SyncLeft, static_cast<float>(leftTwips));
        settings_.writeSingle(keys::SyncTop, static_cast<float>(topTwips));
    } else {
        host_.setSyncNowButtonEnabled(true);
    }
    view_.setBusyPointer(false);
    host_.setSyncMenuEnabled(true);
}

std::vector<std::string> TimeSyncExec::SocketTags() const {
    return engine_.SocketTags();
}

} // namespace korvane
