#include "ConsoleCommands.h"

#include "core/Conversions.h"
#include "platform/linux/IniSettingsFile.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxClockSetter.h"
#include "platform/linux/LinuxNameResolver.h"
#include "platform/linux/LinuxUdpNetwork.h"
#include "platform/linux/PollScheduler.h"
#include "platform/linux/RandomNonce.h"
#include "settings/Settings.h"
#include "timesync/TimeSyncExec.h"

namespace korvane {

namespace {

// Prints the run's log as it happens and ends the event loop with the attempt.
class ConsoleSyncView : public TimeSyncExecView {
public:
    ConsoleSyncView(std::ostream& out, PollScheduler& loop) : out_(out), loop_(loop) {}

    // Host names come from the user: their control characters are shown, not obeyed.
    void appendLogLine(const std::string& line) override { out_ << visibleText(line) << std::endl; }
    void attemptEnded(SyncAttemptResult result) override {
        loop_.quit(result == SyncAttemptResult::Finished ? 0 : 1);
    }
    void moveTo(double, double) override {}
    void clearLog() override {}
    void setStatusText(const std::string&) override {}
    void showRetryAndSettings(bool) override {}
    void setCancelCaption(const std::string&) override {}
    void setBusyPointer(bool) override {}
    void closeWindow() override {}

private:
    std::ostream& out_;
    PollScheduler& loop_;
};

// No tray menu, no options dialog and no desktop in the console.
class ConsoleSyncHost : public TimeSyncHost {
public:
    void setSyncMenuEnabled(bool) override {}
    std::optional<OptionsDialogLayout> optionsDialog() const override { return std::nullopt; }
    void setSyncNowButtonEnabled(bool) override {}
    void showTimeServerSettings() override {}
    WorkArea workArea() const override { return {}; }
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
    ConsoleSyncView view(out, scheduler);
    ConsoleSyncHost host;
    TimeSyncExec run(
        view, host,
        {scheduler, clock, settings, directory, resolver, network, clockSetter, RandomNonce, {}},
        setClock ? kSyncRunFlags : kQueryRunFlags);
    // Started from the loop, so that an attempt ending at once still ends the loop.
    scheduler.post([&run] { run.Activate(); });
    return scheduler.run();
}

} // namespace korvane
