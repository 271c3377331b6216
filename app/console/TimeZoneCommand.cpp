#include "ConsoleCommands.h"

#include "core/Conversions.h"
#include "core/Log.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxPlatformValues.h"
#include "platform/linux/PosixTimeZone.h"
#include "timezone/TimeZone.h"

#include <locale>
#include <optional>

namespace korvane {

namespace {
// The user's locale for names and times, unless it is the plain C locale, whose
// 24-hour times and English names add nothing to the English default.
std::optional<std::locale> userLocale() {
    try {
        std::locale locale("");
        const std::string name = locale.name();
        if (name != "C" && name != "POSIX" && !name.starts_with("C."))
            return locale;
    } catch (const std::runtime_error&) {
        // An unknown locale name in the environment: the English forms serve.
    }
    return std::nullopt;
}
} // namespace

int runTimeZoneCommand(std::ostream& out) {
    LinuxClock clock;
    LinuxPlatformValues values;
    LinuxTimeZoneSource source = LinuxTimeZoneSource::fromEnvironment();
    const ZoneEnvironment environment{clock, values, source};
    TimeZone zone(environment);
    if (zone.Deleted()) {
        logError("cannot read the time zone: " + source.problem());
        return 1;
    }
    zone.SetName(source.zoneName());
    const auto locale = userLocale();
    const std::locale* display = locale ? &*locale : nullptr;

    // The name comes from TZ: its control characters are shown, not obeyed.
    out << "Name: " << visibleText(zone.Name()) << '\n'
        << "Standard time: " << TimeZone::DispBias(zone.StdBiasGMT(), "GMT") << '\n'
        << "Daylight time: " << TimeZone::DispBias(zone.DstBiasGMT(), "GMT") << '\n'
        << "Daylight time begins: " << zone.DstBeg().Display(display) << '\n'
        << "Standard time begins: " << zone.StdBeg().Display(display) << '\n'
        << "Daylight time in effect: " << (zone.DstActive() ? "Yes" : "No") << '\n'
        << "Serialized: " << visibleText(zone.Serialize(1)) << '\n';
    return 0;
}

} // namespace korvane
