/*
 * Sets the system clock off the caller's thread. setUtc starts a detached thread that either sets
 * CLOCK_REALTIME itself, when the process holds CAP_SYS_TIME, or calls timedated's SetTime over
 * the system bus. That thread posts the outcome to the scheduler through PostBack. Both ways first
 * advance the target by the monotonic time since it was measured, so a late start does not set a
 * stale time. libsystemd is loaded at most once, and a failure to load it becomes the outcome of
 * every timedated attempt.
 */
#include "platform/linux/LinuxClockSetter.h"

#include "platform/linux/LinuxClock.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <system_error>
#include <systemd/sd-bus.h>
#include <thread>
#include <type_traits>
#include <unistd.h>

namespace korvane {

namespace {

// Asks the kernel for this process's own capability sets. A failed query counts as lacking the
// capability. Capability n is bit n%32 of word n/32; for example, 35 would be bit 3 of word 1.
bool holdsSysTime() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    return data[CAP_SYS_TIME / 32].effective & (1u << (CAP_SYS_TIME % 32));
}

// The target moved on by the time passed since it was measured.
std::int64_t currentTarget(const ClockTarget& target) {
    // For example, a target of 1,000,000 µs measured at monotonic 5,000,000,000 ns, read again at
    // 7,500,000,000 ns, gives 3,500,000 µs.
    return target.utcMicroseconds +
           (LinuxClock().monotonicNanoseconds() - target.monotonicNanoseconds) / 1000;
}

ClockSetResult setDirectly(const ClockTarget& target) {
    const std::int64_t microseconds = currentTarget(target);
    timespec value{};
    // Split into seconds and nanoseconds: 3,500,000 µs is 3 s plus 500,000,000 ns.
    value.tv_sec = static_cast<time_t>(microseconds / 1'000'000);
    value.tv_nsec = static_cast<long>(microseconds % 1'000'000 * 1000);
    if (clock_settime(CLOCK_REALTIME, &value) != 0)
        return {ClockSetResult::Outcome::Failed, std::strerror(errno)};
    return {ClockSetResult::Outcome::Set, {}};
}

// Five minutes, in the microseconds that sd-bus timeouts take.
constexpr std::uint64_t kAnswerTimeoutMicroseconds = 5ull * 60 * 1000 * 1000;

// libsystemd is loaded only when the clock is set through timedated: the console
// commands that a status bar calls every few seconds then never pay for loading it and
// the half-dozen libraries it needs.
struct SdBus {
    decltype(&::sd_bus_open_system) open_system = nullptr;
    decltype(&::sd_bus_set_allow_interactive_authorization) set_allow_interactive_authorization =
        nullptr;
    decltype(&::sd_bus_set_method_call_timeout) set_method_call_timeout = nullptr;
    decltype(&::sd_bus_call_method) call_method = nullptr;
    decltype(&::sd_bus_error_free) error_free = nullptr;
    decltype(&::sd_bus_message_unref) message_unref = nullptr;
    decltype(&::sd_bus_flush_close_unref) flush_close_unref = nullptr;
    std::string problem; // why it could not be loaded; empty when it was

    // A function-local static, so the library is loaded once, and thread-safely, even when several
    // setter threads start together.
    static const SdBus& library() {
        static const SdBus loaded = load();
        return loaded;
    }

private:
    static SdBus load() {
        SdBus bus;
        // RTLD_LOCAL keeps libsystemd's symbols out of the global namespace. The handle is never
        // closed, so the resolved pointers stay valid for the whole process.
        void* handle = ::dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            bus.problem = std::string("libsystemd cannot be loaded: ") + ::dlerror();
            return bus;
        }
        // Only the first missing symbol is recorded. A missing symbol leaves its pointer null,
        // which is why callers check problem before using any pointer.
        const auto resolve = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                ::dlsym(handle, name));
            if (!function && bus.problem.empty())
                bus.problem = std::string("libsystemd lacks ") + name;
        };
        resolve(bus.open_system, "sd_bus_open_system");
        resolve(bus.set_allow_interactive_authorization,
                "sd_bus_set_allow_interactive_authorization");
        resolve(bus.set_method_call_timeout, "sd_bus_set_method_call_timeout");
        resolve(bus.call_method, "sd_bus_call_method");
        resolve(bus.error_free, "sd_bus_error_free");
        resolve(bus.message_unref, "sd_bus_message_unref");
        resolve(bus.flush_close_unref, "sd_bus_flush_close_unref");
        return bus;
    }
};

ClockSetResult setThroughTimedated(const ClockTarget& target) {
    const SdBus& sd = SdBus::library();
    if (!sd.problem.empty())
        return {ClockSetResult::Outcome::Failed, sd.problem};
    sd_bus* bus = nullptr;
    // sd-bus returns negative errno values, hence strerror(-r).
    if (const int r = sd.open_system(&bus); r < 0)
        return {ClockSetResult::Outcome::Failed,
                std::string("no system bus: ") + std::strerror(-r)};
    sd.set_allow_interactive_authorization(bus, 1);
    // The desktop may ask for the administrator password: give the user time to answer.
    sd.set_method_call_timeout(bus, kAnswerTimeoutMicroseconds);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // Absolute time, not relative, interactive: timedated itself adds the time spent
    // asking for the password.
    const int r = sd.call_method(bus, "org.freedesktop.timedate1", "/org/freedesktop/timedate1",
                                 "org.freedesktop.timedate1", "SetTime", &error, &reply, "xbb",
                                 static_cast<std::int64_t>(currentTarget(target)), 0, 1);
    // Without a D-Bus error name, the generic Failed name stands in, so a failed call always ends
    // as Failed with the bus message or the errno text.
    ClockSetResult result =
        r >= 0 ? timedatedOutcome({}, {})
               : timedatedOutcome(error.name ? error.name : "org.freedesktop.DBus.Error.Failed",
                                  error.message ? error.message : std::strerror(-r));
    // Released whatever the call's result. sd_bus_message_unref accepts the null reply that a
    // failed call leaves.
    sd.error_free(&error);
    sd.message_unref(reply);
    sd.flush_close_unref(bus);
    return result;
}

} // namespace

// For example, an empty name gives Set, and the AutomaticTimeSyncEnabled name gives KeptBySystem.
// Any other name gives Failed carrying the message.
ClockSetResult timedatedOutcome(std::string_view errorName, std::string_view errorMessage) {
    if (errorName.empty())
        return {ClockSetResult::Outcome::Set, {}};
    if (errorName == "org.freedesktop.timedate1.AutomaticTimeSyncEnabled")
        return {ClockSetResult::Outcome::KeptBySystem, std::string(errorMessage)};
    return {ClockSetResult::Outcome::Failed, std::string(errorMessage)};
}

LinuxClockSetter::LinuxClockSetter(Scheduler& scheduler) : postBack_(PostBack::create(scheduler)) {}

LinuxClockSetter::~LinuxClockSetter() {
    // Threads still running hold their own copy of the shared PostBack, so it stays valid after
    // the setter is gone; it is closed here.
    postBack_->close();
}

void LinuxClockSetter::setUtc(const ClockTarget& target, std::function<void(ClockSetResult)> done) {
    try {
        // Copies of target, done and the PostBack go into the thread, which may outlive both this
        // call and the setter. Because the thread is detached, nothing ever joins it.
        std::thread([postBack = postBack_, target, done] {
            const ClockSetResult result =
                holdsSysTime() ? setDirectly(target) : setThroughTimedated(target);
            // done runs through the scheduler, not on this worker thread.
            postBack->post([done, result] { done(result); });
        }).detach();
    } catch (const std::system_error& error) {
        // No thread to spare: the run hears of the failure like any other.
        postBack_->post([done, reason = std::string(error.what())] {
            done({ClockSetResult::Outcome::Failed, reason});
        });
    }
}

} // namespace korvane
