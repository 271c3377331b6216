#include "ConsoleCommands.h"

#include "core/BuildTime.h"
#include "core/Conversions.h"
#include "platform/linux/IniSettingsFile.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxClockSetter.h"
#include "platform/linux/LinuxNameResolver.h"
#include "platform/linux/LinuxUdpNetwork.h"
#include "platform/linux/LoadedCrypto.h"
#include "platform/linux/PollScheduler.h"
#include "platform/linux/RandomNonce.h"
#include "settings/Settings.h"
#include "timesync/NtsGroup.h"
#include "timesync/SyncEngine.h"
#include "timesync/SyncLogText.h"
#include "timesync/SyncRecord.h"

namespace korvane {

namespace {

// After an attempt that could not reach its server, for someone at a terminal, who has
// no button to press and no countdown to wait for.
std::vector<std::string> adviceLines(const SyncOutcome& outcome, const RetryAdvice& advice,
                                     DateValue today) {
    if (advice.cause != RetryCause::Unreachable) {
        std::vector<std::string> lines = retryCauseLines(advice, today);
        lines.push_back("Then run the command again, or choose another time server with "
                        "--server HOST[:PORT].");
        return lines;
    }
    return {
        std::holds_alternative<NotSent>(outcome) ? "ERROR:  The request could not be sent."
                                                 : "ERROR:  The connection has timed out.",
        "Make sure this computer is connected to the Internet and that no firewall blocks " +
            portText(advice) + ",",
        "then run the command again, or choose another time server with --server HOST[:PORT].",
    };
}

// Prints the attempt's log as it happens, keeps what it measured, and ends the event
// loop with the attempt.
class ConsoleSyncListener : public SyncListener {
public:
    ConsoleSyncListener(std::ostream& out, PollScheduler& loop, SyncRecord& record,
                        const Clock& clock)
        : out_(out), loop_(loop), record_(record), clock_(clock) {}

    void syncProgress(const SyncProgress& progress) override {
        print(syncLogLines(progress));
        if (const auto* measured = std::get_if<ReplyMeasured>(&progress))
            record_.measured(measured->measurement);
    }

    void syncEnded(const SyncOutcome& outcome) override {
        print(syncLogLines(outcome));
        if (const auto advice = retryAdvice(outcome))
            print(adviceLines(outcome, *advice, clock_.localNow()));
        record_.ended(outcome);
        loop_.quit(answered(outcome) ? 0 : 1);
    }

private:
    // Host names come from the user: their control characters are shown, not obeyed.
    void print(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            out_ << visibleText(line) << std::endl;
    }

    std::ostream& out_;
    PollScheduler& loop_;
    SyncRecord& record_;
    const Clock& clock_;
};

} // namespace

int runSyncCommand(const std::vector<std::string>& servers, bool setClock, std::ostream& out) {
    PollScheduler scheduler;
    LinuxClock clock;
    IniSettingsFile store(IniSettingsFile::defaultFolder());
    Settings settings(store);
    TimeSync directory;
    directory.LoadServers();
    // Without --server, the chosen server of the settings, with its group as the program
    // asks it.
    const std::vector<std::string> sources =
        servers.empty()
            ? syncSources(settings.text(keys::TimeServer), settings.booleanTest(keys::NtsAgreement))
            : servers;
    directory.SetChosenHost(sources.front());
    LinuxNameResolver resolver(scheduler);
    LinuxUdpNetwork network(scheduler);
    LinuxClockSetter clockSetter(scheduler);
    LoadedTlsExchange tls(scheduler);
    LoadedSivCipher siv;
    SyncRecord record(settings, directory, clock);
    ConsoleSyncListener listener(out, scheduler, record, clock);
    SyncEngine engine({scheduler, clock, directory, resolver, network, clockSetter, randomNonce,
                       &tls, &siv, nullptr, buildTimeUnixSeconds() * 1'000'000},
                      setClock ? kSyncRunFlags : kQueryRunFlags, listener);
    // Started from the loop, so that an attempt ending at once still ends the loop.
    scheduler.post([&engine, &sources] { engine.start(sources); });
    return scheduler.run();
}

} // namespace korvane
