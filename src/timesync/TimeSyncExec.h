#pragma once
// One synchronisation run as the window shows it: the engine's reports worded as the
// log's lines (with the window's own advice), the measurement kept through SyncRecord,
// and a close countdown after an answer. A server of the public NTS group brings the
// others with it while the setting NtsAgreement is on. A failed attempt shows advice and
// retries after the engine's delay (10 seconds after the first failure and twice as long
// after each further one, up to 10 minutes); Retry by hand starts at once, and the
// waits after it grow again from 10 seconds. An NTS key exchange whose connection or name
// lookup failed is such a failure; a refused certificate and servers that do not agree
// end the run as a failure does, without retrying by themselves.

#include "core/KeyCode.h"
#include "settings/Settings.h"
#include "timesync/SyncEngine.h"
#include "timesync/SyncRecord.h"
#include "timesync/TimeSyncExecView.h"
#include "timesync/TimeSyncHost.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvane {

struct TimeSyncServices {
    Scheduler& scheduler;
    const Clock& clock;
    Settings& settings;
    TimeSync& directory;
    NameResolver& resolver;
    UdpNetwork& network;
    ClockSetter& clockSetter;
    std::function<std::uint64_t()> nonce;
    // Told the host of each server asked to set the clock (the program's time zone
    // remembers it); may be empty.
    std::function<void(const std::string& host)> rememberSntpServer;
    TlsExchange* tls = nullptr;
    SivCipher* siv = nullptr;
    KissMemory* kisses = nullptr;
    std::int64_t builtAtUtcMicroseconds = 0;

    SyncEngineServices engine() const {
        return {scheduler,
                clock,
                directory,
                resolver,
                network,
                clockSetter,
                nonce,
                tls,
                siv,
                kisses,
                builtAtUtcMicroseconds};
    }
};

class TimeSyncExec : private SyncListener {
public:
    // Loads the window: disables the tray menu's entry and places the window. Every
    // request of the run carries `runFlags` (kQueryRunFlags measures without setting).
    TimeSyncExec(TimeSyncExecView& view, TimeSyncHost& host, TimeSyncServices services,
                 RequestFlags runFlags = kSyncRunFlags);
    ~TimeSyncExec();
    TimeSyncExec(const TimeSyncExec&) = delete;
    TimeSyncExec& operator=(const TimeSyncExec&) = delete;

    // The first activation starts the run; later ones change nothing.
    void activate();
    void StartSync();
    void AddLogLine(const std::string& text) { view_.appendLogLine(text); }

    void retryClicked();
    void settingsClicked();
    void cancelClicked();
    void KeyUp(KeyCode key);
    // The window is closing at this position (twips).
    void unload(double leftTwips, double topTwips);

    // The tag of every request still waiting for its reply.
    std::vector<std::string> socketTags() const;

private:
    void syncProgress(const SyncProgress& progress) override;
    void syncEnded(const SyncOutcome& outcome) override;
    void addLogLines(const std::vector<std::string>& lines);

    // The advice is logged; the buttons and the retry countdown (when there is a delay)
    // follow.
    void ShowFailure(int retryDelaySeconds);
    void endWithoutResult();
    // The next attempt, by hand or by the countdown.
    void retry();
    void FinishRun();
    void retryTick();
    void closeTick();
    void Close();

    TimeSyncExecView& view_;
    TimeSyncHost& host_;
    const Clock& clock_;
    Settings& settings_;
    TimeSync& directory_;
    std::function<void(const std::string& host)> rememberSntpServer_;
    bool setsClock_;
    SyncRecord record_;
    std::unique_ptr<Timer> retryTimer_;
    std::unique_ptr<Timer> closeTimer_;
    SyncEngine engine_;
    bool firstActivate_ = true;
    int closeCountdown_ = 0;
    int retryCountdown_ = 0;
};

} // namespace korvane
