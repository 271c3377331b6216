// The one-line texts of the time-server record, the time zone and the daylight rule:
// the first byte picks the separator format, the rest is the text.
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatformValues.h"
#include "platform/fake/FakeTimeZoneSource.h"
#include "platform/fake/VirtualScheduler.h"
#include "timesync/TimeServer.h"
#include "timezone/TimeZone.h"
#include "timezone/ZoneRule.h"

#include "FuzzInput.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvane;
    if (size == 0)
        return 0;
    const int format = data[0] % 4;
    const auto text = fuzz::asText(data + 1, size - 1);

    TimeServer server;
    if (server.deserialize(format, text))
        (void)server.Serialize(format);

    static VirtualScheduler scheduler;
    static FakeClock clock(scheduler, makeDate(2026, 12, 13, 9, 0, 0));
    ZoneRule rule(clock);
    try {
        rule.deserialize(format, text);
        (void)rule.Display();
        (void)rule.Serialize(format);
    } catch (const std::exception&) {
        // Refusing a text is an answer; only a crash or a hang is a finding.
    }

    static FakePlatformValues values;
    static FakeTimeZoneSource source;
    TimeZone zone({clock, values, source});
    try {
        zone.deserialize(format, text);
        (void)zone.Serialize(format);
    } catch (const std::exception&) {
    }
    return 0;
}
