#pragma once
// One time zone: names, offsets from GMT (minutes east, the opposite sign of the
// platform's bias), the two transition rules, bookkeeping flags and conversions
// between GMT and the zone's local time. A new object describes the computer's
// current zone as it is at that moment; nothing here ever changes the computer's zone.

#include "timezone/ZoneEnvironment.h"
#include "timezone/ZoneRule.h"

#include <memory>
#include <string>

namespace korvane {

class TimeZone {
public:
    explicit TimeZone(const ZoneEnvironment& environment);

    bool Equals(const TimeZone& other) const;
    const std::string& TimeZoneRegKey() const { return timeZoneRegKey_; }
    // Whether this zone is the computer's current zone.
    bool Active() const;

    bool Deleted() const { return deleted_; }
    void SetDeleted(bool deleted);
    const std::string& SntpServer() const { return sntpServer_; }
    void SetSntpServer(std::string host) { sntpServer_ = std::move(host); }
    bool Dirty() const { return dirty_; }
    bool Hidden() const { return hidden_; }
    void SetHidden(bool hidden);
    void SetMapId(std::string mapId);
    std::int32_t Index() const { return index_; }
    void SetIndex(std::int32_t index);

    std::string Name() const { return rawName_ + " Time"; }
    // Stores the base name without the words Time, Standard and Daylight.
    void SetName(std::string_view name);
    const std::string& RawName() const { return rawName_; }
    std::string StdName() const { return rawName_ + " Standard Time"; }
    std::string DstName() const { return rawName_ + " Daylight Time"; }

    // "GMT-05:00" for -300 with prefix "GMT".
    static std::string DispBias(std::int32_t bias, std::string_view prefix);

    // Formats: 0, 2 and above 3 tab-separated, 1 ",", 3 no separator.
    std::string Serialize(std::int32_t serialFormat) const;
    // Ignores empty, short or unmarked text; throws ZoneError on a field that does not
    // convert, keeping the members assigned before it.
    void deserialize(std::int32_t serialFormat, std::string_view text);

    ZoneRule& StdBeg() { return *stdBeg_; }
    ZoneRule& DstBeg() { return *dstBeg_; }
    void SetStdBeg(std::shared_ptr<ZoneRule> rule);
    void SetDstBeg(std::shared_ptr<ZoneRule> rule);

    // False whenever a rule is unset, else the stored flag.
    bool DstEnabled() const;
    void SetDstEnabled(bool enabled);

    // Whether daylight time is in effect at `when` (0: now, local time). Transitions
    // are those of the current year whatever year `when` lies in.
    bool DstActive(DateValue when = 0) const;
    bool StdActive(DateValue when = 0) const { return !DstActive(when); }

    std::int32_t StdBiasGMT() const { return stdBiasGMT_; }
    void SetStdBiasGMT(std::int32_t bias);
    std::int32_t DstBiasGMT() const { return dstBiasGMT_; }
    void SetDstBiasGMT(std::int32_t bias);
    // Offsets relative to the computer's current offset.
    std::int32_t StdBiasLocal() const;
    void SetStdBiasLocal(std::int32_t bias);
    std::int32_t DstBiasLocal() const;
    void SetDstBiasLocal(std::int32_t bias);
    // The offset in effect at `when` (0: now).
    std::int32_t BiasGMT(DateValue when = 0) const;
    // The computer's current offset minus this zone's.
    std::int32_t BiasLocal() const;

    DateValue DateTimeGMT() const;
    DateValue DateGMT() const { return datePart(DateTimeGMT()); }
    DateValue TimeGMT() const { return timeOfDay(DateTimeGMT()); }
    // GMT to this zone's local time, with the offset in effect now (0: now).
    DateValue DateTimeLocal(DateValue dateTimeGMT = 0) const;
    DateValue TimeLocal(DateValue timeGMT = 0) const;
    DateValue DateLocal(DateValue dateGMT = 0) const;

    const std::string& Desc() const { return desc_; }
    void SetDesc(std::string desc);
    bool DstAvailable() const;
    void SetOrigActive(bool active) { origActive_ = active; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

private:
    // Stores `value` into `member`, marking the zone changed when it differs.
    template <typename T> void change(T& member, T value) {
        if (member != value) {
            member = std::move(value);
            dirty_ = true;
        }
    }

    const ZoneEnvironment* environment_;
    std::string rawName_;
    std::string desc_;
    std::string sntpServer_;
    std::string mapId_;
    std::string prevName_;
    std::string timeZoneRegKey_;
    bool deleted_ = false;
    bool dirty_ = false;
    bool hidden_ = false;
    bool dstEnabled_ = true;
    bool readOnly_ = false;
    bool origActive_ = false;
    std::int32_t stdBiasGMT_ = 0;
    std::int32_t dstBiasGMT_ = 0;
    std::int32_t index_ = -1;
    std::shared_ptr<ZoneRule> stdBeg_;
    std::shared_ptr<ZoneRule> dstBeg_;
};

} // namespace korvane
