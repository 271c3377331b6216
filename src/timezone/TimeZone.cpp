/*
 * Holds one time zone, first filled from the computer's current zone record and the registry's
 * automatic-daylight flag, then edited through setters. Many setters go through change(), which
 * marks the zone dirty only when the value differs. Offsets are kept in minutes east of GMT,
 * saturated to 32 bits when derived. Active and the local-offset methods build a fresh TimeZone
 * from the same environment to read the computer's zone at that moment. Serialize and deserialize
 * exchange a 29-field record headed "0"; fields 8 and 14 carry each rule's own ';'-separated text.
 */
#include "timezone/TimeZone.h"

#include "core/Conversions.h"
#include "core/SettingKeys.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace korvane {

namespace {

// Begin also computes the current year's instant, so a record with a weekday outside 0 to 6 or an
// out-of-range date makes the TimeZone constructor throw ZoneError.
std::shared_ptr<ZoneRule> ruleFrom(const Clock& clock, const SYSTEMTIME& date) {
    auto rule = std::make_shared<ZoneRule>(clock);
    const auto field = [](std::uint16_t value) { return static_cast<std::int16_t>(value); };
    rule->Begin(field(date.wYear), field(date.wMonth), field(date.wDay), field(date.wDayOfWeek),
                field(date.wHour), field(date.wMinute), field(date.wSecond));
    return rule;
}

// Removes every occurrence of `word` (compared without regard to case).
std::string removeAll(std::string text, std::string_view word) {
    // The text is lowered again before each search because erasing shifts it. The search resumes
    // at the same position because later characters move into the gap. Only matches of the whole
    // pattern, spaces included, are removed.
    const std::string lowerWord = toLowerAscii(word);
    for (auto at = toLowerAscii(text).find(lowerWord); at != std::string::npos;
         at = toLowerAscii(text).find(lowerWord, at))
        text.erase(at, word.size());
    return text;
}

// Offsets are 32-bit minutes; sums and differences of extreme ones saturate instead
// of overflowing.
std::int32_t saturated(std::int64_t minutes) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(minutes, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

bool booleanField(const std::string& text) {
    const auto value = toBool(text);
    if (!value)
        throw ZoneError("not a boolean: \"" + text + "\"");
    return *value;
}

} // namespace

TimeZone::TimeZone(const ZoneEnvironment& environment) : environment_(&environment) {
    timeZoneRegKey_ = environment.ntFamily
                          ? "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones"
                          : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Time Zones";
    const RegistryValue autoDst = environment.platformValues.registryRead(
        RegistryRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation",
        "DisableAutoDaylightTimeSet");
    // A missing value counts as 1 and leaves daylight time enabled; only 0 disables it.
    dstEnabled_ = autoDst.isError() || toDouble(autoDst.asText()).value_or(1) != 0;

    const auto info = environment.zoneSource.GetTimeZoneInformation();
    // A failed read marks the zone deleted and goes on with a value-initialised record.
    deleted_ = !info;
    const TIME_ZONE_INFORMATION record = info.value_or(TIME_ZONE_INFORMATION{});
    // The platform's bias is minutes west, so the sum is negated: Bias 300 with StandardBias 0
    // gives -300, and DaylightBias -60 gives -240.
    stdBiasGMT_ = saturated(-(std::int64_t{record.Bias} + record.StandardBias));
    dstBiasGMT_ = saturated(-(std::int64_t{record.Bias} + record.DaylightBias));
    dstBeg_ = ruleFrom(environment.clock, record.DaylightDate);
    stdBeg_ = ruleFrom(environment.clock, record.StandardDate);
    sntpServer_ = std::string(kDefaultTimeServer);
}

bool TimeZone::Equals(const TimeZone& other) const {
    // Names match without regard to case, either directly or through this zone's prevName_; the
    // other zone's prevName_ is not consulted.
    const bool sameName =
        equalsIgnoreCase(Name(), other.Name()) || equalsIgnoreCase(prevName_, other.Name());
    // Rules are compared by their instants in the current year, not field by field; a rule that
    // cannot be dated throws ZoneError here.
    return sameName && dstBiasGMT_ == other.dstBiasGMT_ && stdBiasGMT_ == other.stdBiasGMT_ &&
           other.DstEnabled() == dstEnabled_ &&
           dstBeg_->EffectiveDate(0) == other.dstBeg_->EffectiveDate(0) &&
           stdBeg_->EffectiveDate(0) == other.stdBeg_->EffectiveDate(0);
}

bool TimeZone::Active() const {
    return Equals(TimeZone(*environment_));
}

void TimeZone::SetDeleted(bool deleted) {
    // A read-only zone is never marked deleted; the request hides it instead.
    if (deleted && readOnly_) {
        change(deleted_, false);
        change(hidden_, true);
        return;
    }
    change(deleted_, deleted);
}

void TimeZone::SetHidden(bool hidden) {
    change(hidden_, hidden);
}
void TimeZone::SetMapId(std::string mapId) {
    change(mapId_, std::move(mapId));
}
void TimeZone::SetIndex(std::int32_t index) {
    change(index_, index);
}
void TimeZone::SetDesc(std::string desc) {
    change(desc_, std::move(desc));
}
void TimeZone::SetStdBiasGMT(std::int32_t bias) {
    change(stdBiasGMT_, bias);
}
void TimeZone::SetDstBiasGMT(std::int32_t bias) {
    change(dstBiasGMT_, bias);
}
void TimeZone::SetDstEnabled(bool enabled) {
    change(dstEnabled_, enabled);
}

void TimeZone::SetReadOnly(bool readOnly) {
    // Assigned directly, so this alone never sets dirty_. Turning it on converts an existing
    // deletion into hiding, as SetDeleted would.
    readOnly_ = readOnly;
    if (readOnly && deleted_) {
        deleted_ = false;
        hidden_ = true;
    }
}

void TimeZone::SetName(std::string_view name) {
    // Trace: "Pacific Standard Time" becomes "Pacific Standard Time ", then "Pacific Standard "
    // once " Time " is removed, then "Pacific " and finally "Pacific". The trailing space lets a
    // word at the end match; a word at the very start has no space before it and stays.
    std::string text = std::string(trimBlanks(name)) + " ";
    text = removeAll(text, " Time ") + " ";
    text = removeAll(text, " Standard ") + " ";
    text = removeAll(text, " Daylight ");
    for (auto at = text.find("  "); at != std::string::npos; at = text.find("  "))
        text.erase(at, 1);
    rawName_ = std::string(trimBlanks(text));
    // The description is filled only while it is empty, so a later rename leaves it as it is.
    if (desc_.empty())
        desc_ = rawName_ + " Time";
    dirty_ = true;
}

std::string TimeZone::DispBias(std::int32_t bias, std::string_view prefix) {
    // Sign and magnitude are split so that hours and minutes both print unsigned: 330 gives
    // "+05:30" and -90 gives "-01:30".
    const long magnitude = std::labs(static_cast<long>(bias));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c%02ld:%02ld", bias < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    return std::string(prefix) + buffer;
}

void TimeZone::SetStdBeg(std::shared_ptr<ZoneRule> rule) {
    stdBeg_ = std::move(rule);
    dirty_ = true;
}

void TimeZone::SetDstBeg(std::shared_ptr<ZoneRule> rule) {
    dstBeg_ = std::move(rule);
    dirty_ = true;
}

bool TimeZone::DstEnabled() const {
    return stdBeg_->Month != 0 && dstBeg_->Month != 0 && dstEnabled_;
}

bool TimeZone::DstActive(DateValue when) const {
    // Month 0 is the platform's mark for a transition that does not occur, so such a zone never
    // has daylight time.
    if (stdBeg_->Month == 0 || dstBeg_->Month == 0)
        return false;
    const DateValue daylightStarts = dstBeg_->EffectiveDate(0);
    const DateValue standardStarts = stdBeg_->EffectiveDate(0);
    if (when == 0)
        when = environment_->clock.localNow();
    // When daylight time starts earlier in the year, it is the span between the two instants, with
    // both boundaries excluded.
    if (standardStarts > daylightStarts)
        return daylightStarts < when && when < standardStarts;
    // Otherwise daylight time wraps the year's end, as south of the equator; here both boundary
    // instants count as daylight.
    return when <= standardStarts || when >= daylightStarts;
}

std::int32_t TimeZone::BiasGMT(DateValue when) const {
    return DstActive(when) ? dstBiasGMT_ : stdBiasGMT_;
}

std::int32_t TimeZone::StdBiasLocal() const {
    // A zone at +60 seen from a computer currently at -300 gives 360.
    return saturated(std::int64_t{stdBiasGMT_} - TimeZone(*environment_).BiasGMT());
}

void TimeZone::SetStdBiasLocal(std::int32_t bias) {
    SetStdBiasGMT(saturated(std::int64_t{bias} + TimeZone(*environment_).BiasGMT()));
}

std::int32_t TimeZone::DstBiasLocal() const {
    return saturated(std::int64_t{dstBiasGMT_} - TimeZone(*environment_).BiasGMT());
}

void TimeZone::SetDstBiasLocal(std::int32_t bias) {
    SetDstBiasGMT(saturated(std::int64_t{bias} + TimeZone(*environment_).BiasGMT()));
}

std::int32_t TimeZone::BiasLocal() const {
    // A computer at -300 and this zone at +60 give -360.
    return saturated(std::int64_t{TimeZone(*environment_).BiasGMT()} - BiasGMT());
}

DateValue TimeZone::DateTimeGMT() const {
    SYSTEMTIME now = environment_->clock.utcNow();
    now.wMilliseconds = 0;
    return fromSystemTime(now);
}

DateValue TimeZone::DateTimeLocal(DateValue dateTimeGMT) const {
    // The offset in minutes becomes a fraction of a day: -300 / 1440 is about -0.208 days.
    return addDays(dateTimeGMT == 0 ? DateTimeGMT() : dateTimeGMT, BiasGMT() / 1440.0);
}

DateValue TimeZone::TimeLocal(DateValue timeGMT) const {
    return addDays(timeGMT == 0 ? TimeGMT() : timeGMT, BiasGMT() / 1440.0);
}

DateValue TimeZone::DateLocal(DateValue dateGMT) const {
    return datePart(DateTimeLocal(dateGMT));
}

bool TimeZone::DstAvailable() const {
    // Unlike DstEnabled, this ignores the stored flag and requires the two offsets to differ.
    return stdBeg_->Month != 0 && dstBeg_->Month != 0 && stdBiasGMT_ != dstBiasGMT_;
}

std::string TimeZone::Serialize(std::int32_t serialFormat) const {
    // Unassigned fields stay empty so that every value keeps its fixed position.
    std::vector<std::string> fields(29);
    fields[0] = "0";
    fields[1] = rawName_;
    fields[2] = desc_;
    fields[3] = boolText(deleted_);
    fields[4] = boolText(hidden_);
    fields[5] = boolText(dirty_);
    fields[6] = boolText(dstEnabled_);
    fields[7] = std::to_string(dstBiasGMT_);
    // Rules are written in format 2, whose ';' separator differs from the zone's tab or ','.
    fields[8] = dstBeg_->Serialize(2);
    fields[13] = std::to_string(stdBiasGMT_);
    fields[14] = stdBeg_->Serialize(2);
    fields[19] = mapId_;
    fields[20] = std::to_string(index_);
    fields[21] = boolText(readOnly_);
    fields[22] = boolText(origActive_);
    fields[23] = prevName_;
    fields[24] = sntpServer_;
    const std::string separator = serialSeparator(serialFormat, "\t");
    std::string text = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i)
        text += separator + fields[i];
    return text;
}

void TimeZone::deserialize(std::int32_t serialFormat, std::string_view text) {
    if (text.empty())
        return;
    const auto fields = splitFields(text, serialSeparator(serialFormat, "\t"));
    if (fields.size() < 29 || fields[0] != "0")
        return;
    rawName_ = fields[1];
    deleted_ = booleanField(fields[3]);
    hidden_ = booleanField(fields[4]);
    // dirty_ is restored from the text rather than set.
    dirty_ = booleanField(fields[5]);
    desc_ = fields[2];
    dstEnabled_ = booleanField(fields[6]);
    dstBiasGMT_ = zoneInteger(fields[7]);
    // The rules read their own text in format 2, which matches Serialize.
    dstBeg_->deserialize(2, fields[8]);
    stdBiasGMT_ = zoneInteger(fields[13]);
    stdBeg_->deserialize(2, fields[14]);
    sntpServer_ = fields[24];
    index_ = zoneInteger(fields[20]);
    mapId_ = fields[19];
    readOnly_ = booleanField(fields[21]);
    origActive_ = booleanField(fields[22]);
    prevName_ = fields[23];
}

} // namespace korvane
