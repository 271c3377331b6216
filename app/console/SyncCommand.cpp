#include "ConsoleCommands.h"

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
#include "timesync/SyncEngine.h"

namespace korvane {

namespace {

// Prints the attempt's log as it happens and ends the event loop with the attempt.
class ConsoleSyncListener : public SyncListener {
public:
    ConsoleSyncListener(std::ostream& out, PollScheduler& loop) : out_(out), loop_(loop) {}

    // Host names come from the user: their control characters are shown, not obeyed.
    void syncLogLine(const std::string& line) override { out_ << visibleText(line) << std::endl; }
    void syncFailed(int) override { loop_.quit(1); }
    void syncEndedWithoutResult() override { loop_.quit(1); }
    void syncFinished() override { loop_.quit(0); }

private:
    std::ostream& out_;
    PollScheduler& loop_;
};

} // namespace

int runSyncCommand(const std::optional<std::string>& server, bool setClock, std::ostream& out) {
    PollScheduler scheduler;
    LinuxClock clock;
    IniSettingsFile store(IniSettingsFile::defaultFolder());
    Settings settings(store);
    TimeSync directory;
    directory.LoadServers();
    directory.SetChosenHost(server ? *server : settings.text(keys::TimeServer));
    LinuxNameResolver resolver(scheduler);
    LinuxUdpNetwork network(scheduler);
    LinuxClockSetter clockSetter(scheduler);
    LoadedTlsExchange tls(scheduler);
    LoadedSivCipher siv;
    ConsoleSyncListener listener(out, scheduler);
    SyncEngine engine({scheduler,
                       clock,
                       settings,
                       directory,
                       resolver,
                       network,
                       clockSetter,
                       RandomNonce,
                       {},
                       &tls,
                       &siv},
                      setClock ? kSyncRunFlags : kQueryRunFlags, listener);
    // Started from the loop, so that an attempt ending at once still ends the loop.
    scheduler.post([&engine] { engine.Start(); });
    return scheduler.run();
}

} // namespace korvane
