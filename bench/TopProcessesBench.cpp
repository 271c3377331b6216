// Who uses the computer: one reading of the top lists beside `ps` giving the same, with
// 500 idle processes of the benchmark's own on top of the machine's.

#include "metrics/TopProcesses.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxProcessTable.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace korvane;

// Children that wait for a signal, and die with the benchmark however it ends.
class IdleProcesses {
public:
    explicit IdleProcesses(int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                ::pause();
                ::_exit(0);
            }
            if (child > 0)
                children_.push_back(child);
        }
    }
    ~IdleProcesses() {
        for (const pid_t child : children_)
            ::kill(child, SIGKILL);
        for (const pid_t child : children_)
            ::waitpid(child, nullptr, 0);
    }
    std::size_t count() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

const IdleProcesses& idleProcesses() {
    static const IdleProcesses idle(500);
    return idle;
}

// A clock a second on at each look, so every reading reads the table and ranks it.
class SecondStepClock : public LinuxClock {
public:
    std::int64_t monotonicNanoseconds() const override { return next_ += 1'000'000'000; }

private:
    mutable std::int64_t next_ = 0;
};

void BM_TopProcessesRead(benchmark::State& state) {
    state.counters["idle"] = static_cast<double>(idleProcesses().count());
    LinuxProcessTable table("/");
    SecondStepClock clock;
    TopProcesses top(table, clock);
    top.read();
    for (auto _ : state)
        benchmark::DoNotOptimize(top.read());
}
BENCHMARK(BM_TopProcessesRead)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void BM_PsTopList(benchmark::State& state) {
    state.counters["idle"] = static_cast<double>(idleProcesses().count());
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("ps"), const_cast<char*>("-eo"),
                    const_cast<char*>("pid,rss,pcpu,comm"), const_cast<char*>("--sort=-pcpu"),
                    nullptr};
    for (auto _ : state) {
        pid_t ps = 0;
        if (posix_spawnp(&ps, "ps", &quiet, nullptr, argv, environ) != 0) {
            state.SkipWithError("ps could not be started");
            break;
        }
        ::waitpid(ps, nullptr, 0);
    }
    posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(BM_PsTopList)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

} // namespace
