#pragma once
// One synchronisation run as the window shows it: pick the chosen server, resolve its
// name, send one SNTP request, wait up to five seconds, decode the reply, set the
// clock, and close after a countdown. A failed attempt shows advice and retries,
// waiting 10 seconds after the first failure and twice as long after each further
// one, up to 10 minutes; Retry by hand starts at once.

#include "platform/ClockSetter.h"
#include "platform/NameResolver.h"
#include "platform/Scheduler.h"
#include "platform/UdpNetwork.h"
#include "settings/Settings.h"
#include "timesync/SntpCodec.h"
#include "timesync/TimeSync.h"
#include "timesync/TimeSyncExecView.h"
#include "timesync/TimeSyncHost.h"

#include <functional>
#include <memory>
#include <type_traits>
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
    // Unpredictable 64-bit values that tie a reply to its request.
    std::function<std::uint64_t()> nonce;
    // Told the host of each server asked to set the clock (the program's time zone
    // remembers it); may be empty.
    std::function<void(const std::string& host)> rememberSntpServer;
};

class TimeSyncExec {
public:
    // Loads the window: disables the tray menu's entry and places the window. Every
    // request of the run carries `runFlags` (kQueryRunFlags measures without setting).
    TimeSyncExec(TimeSyncExecView& view, TimeSyncHost& host, TimeSyncServices services,
                 RequestFlags runFlags = kSyncRunFlags);
    ~TimeSyncExec();
    TimeSyncExec(const TimeSyncExec&) = delete;
    TimeSyncExec& operator=(const TimeSyncExec&) = delete;

    // The first activation starts the run; later ones change nothing.
    void Activate();
    void StartSync();
    void SendRequest(const std::shared_ptr<TimeServer>& record, RequestFlags flags);
    void AddLogLine(std::string_view text);

    void RetryClicked();
    void SettingsClicked();
    void CancelClicked();
    void KeyUp(int keyCode);
    // The window is closing at this position (twips).
    void Unload(double leftTwips, double topTwips);

    // The tag of every request still waiting for its reply.
    std::vector<std::string> SocketTags() const;

private:
    struct Request;

    void ShowFailure(std::uint16_t port);
    void EndWithoutResult();
    void FinishRun(bool recordSync);
    void OnResolved(std::shared_ptr<TimeServer> record, RequestFlags flags, std::uint16_t port,
                    std::string hostAddress);
    void OnArrival(int requestId, UdpArrival arrival);
    void DecodeSntp(RequestFlags flags, const SntpPacket& packet, int position, double roundTripMs,
                    std::int64_t receivedAt);
    void OnClockSet(const ClockSetResult& result, double differenceSeconds);
    void UpdateServerRecord(int position, int stratum, double roundTripMs);
    void Release(int requestId);
    Request* Find(int requestId);
    void TimeOutTick();
    void RetryTick();
    void CloseTick();
    void Close();
    // Wraps a callback so that it does nothing once this window or its attempt is gone.
    template <typename Arg>
    std::function<void(Arg)>
    Guarded(std::function<void(TimeSyncExec&, std::type_identity_t<Arg>)> work);

    TimeSyncExecView& view_;
    TimeSyncHost& host_;
    TimeSyncServices services_;
    RequestFlags runFlags_;
    std::unique_ptr<Timer> retryTimer_;
    std::unique_ptr<Timer> closeTimer_;
    std::unique_ptr<Timer> timeOutTimer_;
    bool firstActivate_ = true;
    int closeCountdown_ = 0;
    int retryCountdown_ = 0;
    int consecutiveFailures_ = 0;
    int attempt_ = 0;
    int nextRequestId_ = 1;
    std::vector<std::unique_ptr<Request>> requests_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace korvane
