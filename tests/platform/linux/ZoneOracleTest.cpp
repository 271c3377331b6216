// Every zone of the installed TZ database against the C library: the offset and the
// daylight flag of the zone record at instants spread over two years, away from the
// switches (where local times repeat or are skipped and cannot name one instant).

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatformValues.h"
#include "platform/fake/FakeTimeZoneSource.h"
#include "platform/linux/PosixTimeZone.h"
#include "timezone/TimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

namespace korvane {
namespace {

namespace fs = std::filesystem;

constexpr char kZoneinfo[] = "/usr/share/zoneinfo";
// Years after every explicit transition of the database's tables, where the C library
// follows the rule string too.
constexpr int kFirstYear = 2101;
constexpr int kYears = 2;
constexpr long kStepSeconds = 3 * 3600 + 17 * 60;
constexpr DateValue kUnixEpoch = 25569; // 1970-01-01 as a date value

// Sets TZ for the C library while alive and puts the previous value back.
class CLibraryZone {
public:
    CLibraryZone() {
        if (const char* tz = std::getenv("TZ"))
            previous_ = tz;
    }
    ~CLibraryZone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void use(const fs::path& file) {
        setenv("TZ", (":" + file.string()).c_str(), 1);
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

std::time_t utcSeconds(int year) {
    return static_cast<std::time_t>((makeDate(year, 1, 1) - kUnixEpoch) * 86400);
}

struct CReading {
    long offsetSeconds;
    bool daylight;
};

CReading readC(std::time_t instant) {
    std::tm fields{};
    localtime_r(&instant, &fields);
    return {fields.tm_gmtoff, fields.tm_isdst > 0};
}

// The first disagreement with the C library, or "" when there is none.
std::string compareZone(const TIME_ZONE_INFORMATION& info) {
    FakePlatformValues values;
    FakeTimeZoneSource source;
    source.info = info;
    for (int year = kFirstYear; year < kFirstYear + kYears; ++year) {
        VirtualScheduler scheduler;
        FakeClock clock(scheduler, makeDate(year, 6, 1));
        const ZoneEnvironment environment{clock, values, source};
        const TimeZone zone(environment);
        std::vector<CReading> readings;
        for (std::time_t t = utcSeconds(year); t < utcSeconds(year + 1); t += kStepSeconds)
            readings.push_back(readC(t));
        for (std::size_t i = 1; i + 1 < readings.size(); ++i) {
            const long offset = readings[i].offsetSeconds;
            if (readings[i - 1].offsetSeconds != offset || readings[i + 1].offsetSeconds != offset)
                continue;
            const std::time_t t = utcSeconds(year) + static_cast<long>(i) * kStepSeconds;
            const DateValue local = kUnixEpoch + static_cast<double>(t + offset) / 86400;
            const long modelOffset = zone.BiasGMT(local) * 60L;
            const bool modelDaylight = zone.DstActive(local);
            if (modelOffset != offset || modelDaylight != readings[i].daylight) {
                std::ostringstream text;
                text << "at local " << generalDateText(local) << " the C library has offset "
                     << offset / 60 << " daylight " << readings[i].daylight << ", the zone "
                     << modelOffset / 60 << " daylight " << modelDaylight;
                return text.str();
            }
        }
    }
    return "";
}

TEST(ZoneOracle, EveryInstalledZoneAgreesWithTheCLibrary) {
    if (!fs::is_directory(kZoneinfo))
        GTEST_SKIP() << "the TZ database (tzdata) is not installed";
    CLibraryZone cLibrary;
    std::vector<std::string> julian;
    int compared = 0;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(kZoneinfo, error);
         entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (error)
            break;
        const fs::path name = fs::relative(entry->path(), kZoneinfo);
        // posix/ and right/ repeat the same zones (right/ with leap seconds).
        if (entry.depth() == 0 && (name == "posix" || name == "right")) {
            entry.disable_recursion_pending();
            continue;
        }
        if (!fs::is_regular_file(entry->path(), error))
            continue;
        const auto rule = readTzifRule(entry->path());
        if (!rule)
            continue; // tables and lists beside the zone files
        const auto info = parsePosixTimeZone(*rule);
        if (!info) {
            ADD_FAILURE() << name << ": rule \"" << *rule << "\" is not read";
            continue;
        }
        if (!info->DaylightName.empty() && info->DaylightDate.wMonth == 0) {
            julian.push_back(name.string() + " (" + *rule + ")");
            continue;
        }
        cLibrary.use(entry->path());
        const std::string mismatch = compareZone(*info);
        EXPECT_EQ(mismatch, "") << name << " \"" << *rule << "\"";
        ++compared;
    }
    EXPECT_GT(compared, 300) << "the database looks incomplete";
    std::cout << compared << " zones agree; Julian-day rules, not expressible:";
    for (const auto& zone : julian)
        std::cout << " " << zone;
    std::cout << (julian.empty() ? " none\n" : "\n");
}

} // namespace
} // namespace korvane
