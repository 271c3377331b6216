/*
 * Converts a time-server record to and from a single delimited line, and gives a few derived
 * lookups. Serialize always writes layout 1 by fixed positions. deserialize reads layout 1 or
 * layout 0 through the TimeServerFields table, whose member pointers say where each layout keeps a
 * member and whether it is text, a flag or a number. The zone object is made on first use and
 * shared with every later caller.
 */
#include "timesync/TimeServer.h"

#include "core/Conversions.h"
#include "timesync/ServerAddress.h"
#include "timesync/SockHelper.h"
#include "timezone/TimeZone.h"
#include "timezone/ZoneRule.h"

#include <array>

namespace korvane {

// Where a member lives in the two layouts of the text form.
struct TimeServerField {
    // Each table entry sets one of the three member pointers; deserialize tests text, then flag,
    // and treats an entry with neither as a number.
    int layout1;
    int layout0; // -1: layout 0 does not carry it
    std::string TimeServer::*text = nullptr;
    bool TimeServer::*flag = nullptr;
    int TimeServer::*number = nullptr;
};

// A friend of TimeServer, so the table can take pointers to its private members.
struct TimeServerFields {
    using Field = TimeServerField;
    using T = TimeServer;
    // In reading order: a failing field leaves the ones before it assigned.
    static inline const std::array<Field, 19> kRead{{
        {1, 1, nullptr, &T::enabled_},
        {2, 3, &T::country_},
        {3, 4, &T::state_},
        {5, 5, &T::hostName_},
        {7, 6, &T::location_},
        {8, 7, &T::coords_},
        {9, 8, &T::serviceArea_},
        {10, 9, &T::policy_},
        {12, 10, &T::syncProto_},
        {13, -1, &T::syncHardware_},
        {14, -1, &T::serverOpSys_},
        {15, 11, &T::serverHardware_},
        {11, 12, &T::contact_},
        {16, 13, &T::tag_},
        {21, 18, nullptr, &T::sntpSupported_},
        {6, 19, nullptr, nullptr, &T::stratum_},
        {27, 25, nullptr, &T::timeSupported_},
        {31, 29, nullptr, &T::daytimeSupported_},
        {32, 30, nullptr, nullptr, &T::daytimeFormat_},
    }};
};

namespace {

// Positions 0 to 42; Serialize fills only some, and the rest go out as empty fields between
// separators.
constexpr int kWrittenFieldCount = 43;

std::string flagText(bool value) {
    return value ? "-1" : "0";
}

} // namespace

std::string_view TimeServer::Separator(int serialFormat) {
    switch (serialFormat) {
    case 1:
        return ";";
    case 3:
        return "";
    default:
        return "\t";
    }
}

std::shared_ptr<TimeZone> TimeServer::TimeZone(const ZoneEnvironment& environment) {
    // Made only on the first call; later calls return the same shared object and ignore the
    // environment they pass.
    if (!timeZone_)
        timeZone_ = std::make_shared<korvane::TimeZone>(environment);
    return timeZone_;
}

const std::string& TimeServer::ServiceArea() const {
    return serviceArea_.empty() ? Location() : serviceArea_;
}

bool TimeServer::Equals(const TimeServer& server) const {
    return equalsIgnoreCase(hostName_, server.hostName_);
}

void TimeServer::IpAddr(SockHelper& sockets, std::function<void(std::string)> done) const {
    const auto address = parseServerAddress(hostName_);
    sockets.HostAddress(address ? address->host : std::string(), std::move(done));
}

std::string TimeServer::Serialize(int serialFormat) const {
    std::array<std::string, kWrittenFieldCount> fields;
    fields[0] = std::to_string(1); // layout version
    fields[1] = flagText(enabled_);
    fields[2] = country_;
    fields[3] = state_;
    fields[4] = city_;
    fields[5] = hostName_;
    fields[6] = std::to_string(stratum_);
    fields[7] = location_;
    fields[8] = coords_;
    fields[9] = serviceArea_;
    fields[10] = policy_;
    fields[11] = contact_;
    fields[12] = syncProto_;
    fields[13] = syncHardware_;
    fields[14] = serverOpSys_;
    fields[15] = serverHardware_;
    fields[16] = tag_;
    fields[21] = flagText(sntpSupported_);
    fields[27] = flagText(timeSupported_);
    fields[31] = flagText(daytimeSupported_);
    fields[32] = std::to_string(daytimeFormat_);
    // 43 fields need 42 separators. With format 1 an enabled record starts "1;-1;", and with
    // format 3 the fields run together with nothing between them.
    const auto glue = Separator(serialFormat);
    std::string text = fields[0];
    for (int i = 1; i < kWrittenFieldCount; ++i)
        text.append(glue).append(fields[i]);
    return text;
}

bool TimeServer::deserialize(int serialFormat, std::string_view serialJob) {
    if (serialJob.empty())
        return true;
    const auto fields = splitFields(serialJob, Separator(serialFormat));
    // Only the whole numbers 0 and 1 name a layout; "0.5" is none.
    const auto number = toDouble(fields[0]);
    if (!number || (*number != 0 && *number != 1))
        return true;
    const int layout = static_cast<int>(*number);
    for (const auto& field : TimeServerFields::kRead) {
        // The position read depends on the layout; entries marked -1 stay untouched when reading
        // layout 0.
        const int at = layout == 1 ? field.layout1 : field.layout0;
        if (at < 0)
            continue;
        // The table is not ordered by position, so the shortest passing text differs by layout.
        // Layout 1 needs 33 fields, since the daytime format is at 32. A layout-0 text of 20
        // fields reads through stratum at 19 and then fails at position 25.
        if (at >= static_cast<int>(fields.size()))
            return false;
        const std::string_view value = fields[at];
        if (field.text) {
            this->*field.text = std::string(value);
        } else if (field.flag) {
            const auto flag = toBool(value);
            if (!flag)
                return false;
            this->*field.flag = *flag;
        } else if (field.number == &TimeServer::stratum_ && !toDouble(value)) {
            stratum_ = -1;
        } else {
            const auto number = toInt32(value);
            if (!number)
                return false;
            this->*field.number = *number;
        }
    }
    return true;
}

} // namespace korvane
