#pragma once
// One entry of the time-server directory and its one-line text form.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace korvane {

class SockHelper;
class TimeZone;
struct ZoneEnvironment;

class TimeServer {
public:
    // The record's zone, made on the first read as the computer's current zone.
    std::shared_ptr<korvane::TimeZone> TimeZone(const ZoneEnvironment& environment);
    void SetTimeZone(std::shared_ptr<korvane::TimeZone> zone) { timeZone_ = std::move(zone); }

    // Field separator of the text form: 1 ";", 3 none, any other value a tab.
    static std::string_view Separator(int serialFormat);

    // The text form (layout 1). Text fields are written as they stand, unquoted.
    std::string Serialize(int serialFormat) const;
    // Reads a layout-1 or layout-0 text. An empty text, a field 0 that is no number
    // or names another layout changes nothing and succeeds; a text that runs out of
    // fields or holds an unreadable flag or number fails, keeping what was assigned
    // before the failing field.
    bool deserialize(int serialFormat, std::string_view serialJob);

    // Same server: host names equal regardless of letter case.
    bool Equals(const TimeServer& server) const;
    // Looks the host up afresh on every call; `done` gets its address, empty when the
    // name cannot be resolved.
    void IpAddr(SockHelper& sockets, std::function<void(std::string address)> done) const;

    int Index() const { return index_; }
    void SetIndex(int value) { index_ = value; }
    bool Deleted() const { return deleted_; }
    void SetDeleted(bool value) { deleted_ = value; }
    int Stratum() const { return stratum_; }
    void SetStratum(int value) { stratum_ = value; }
    int RoundTrip() const { return roundTrip_; }
    void SetRoundTrip(int value) { roundTrip_ = value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    bool SntpSupported() const { return sntpSupported_; }
    void SetSntpSupported(bool value) { sntpSupported_ = value; }
    bool TimeSupported() const { return timeSupported_; }
    void SetTimeSupported(bool value) { timeSupported_ = value; }
    bool DaytimeSupported() const { return daytimeSupported_; }
    void SetDaytimeSupported(bool value) { daytimeSupported_ = value; }
    // The stored code only counts while the server offers DAYTIME.
    int DaytimeFormat() const { return daytimeSupported_ ? daytimeFormat_ : 0; }
    void SetDaytimeFormat(int value) { daytimeFormat_ = value; }

    const std::string& Country() const { return country_; }
    void SetCountry(std::string value) { country_ = std::move(value); }
    const std::string& State() const { return state_; }
    void SetState(std::string value) { state_ = std::move(value); }
    const std::string& City() const { return city_; }
    void SetCity(std::string value) { city_ = std::move(value); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string value) { tag_ = std::move(value); }
    const std::string& HostName() const { return hostName_; }
    void SetHostName(std::string value) { hostName_ = std::move(value); }
    const std::string& Coords() const { return coords_; }
    void SetCoords(std::string value) { coords_ = std::move(value); }
    // Falls back to the location (and that to the country) when nothing is stored.
    const std::string& ServiceArea() const;
    void SetServiceArea(std::string value) { serviceArea_ = std::move(value); }
    const std::string& Policy() const { return policy_; }
    void SetPolicy(std::string value) { policy_ = std::move(value); }
    const std::string& SyncProto() const { return syncProto_; }
    void SetSyncProto(std::string value) { syncProto_ = std::move(value); }
    const std::string& SyncHardware() const { return syncHardware_; }
    void SetSyncHardware(std::string value) { syncHardware_ = std::move(value); }
    const std::string& ServerHardware() const { return serverHardware_; }
    void SetServerHardware(std::string value) { serverHardware_ = std::move(value); }
    const std::string& ServerOpSys() const { return serverOpSys_; }
    void SetServerOpSys(std::string value) { serverOpSys_ = std::move(value); }
    const std::string& Contact() const { return contact_; }
    void SetContact(std::string value) { contact_ = std::move(value); }
    // Falls back to the country when nothing is stored.
    const std::string& Location() const { return location_.empty() ? country_ : location_; }
    void SetLocation(std::string value) { location_ = std::move(value); }

private:
    friend struct TimeServerFields;

    int index_ = -1;
    bool deleted_ = false;
    int stratum_ = 0;
    int roundTrip_ = 0;
    bool enabled_ = true;
    bool sntpSupported_ = true;
    bool timeSupported_ = false;
    bool daytimeSupported_ = false;
    std::string country_;
    std::string state_;
    std::string city_;
    std::string tag_;
    std::string hostName_;
    std::string coords_;
    std::string serviceArea_;
    std::string policy_;
    std::string syncProto_;
    std::string syncHardware_;
    std::string serverHardware_;
    std::string serverOpSys_;
    std::string contact_;
    std::string location_;
    int daytimeFormat_ = 0;
    std::shared_ptr<korvane::TimeZone> timeZone_;
};

} // namespace korvane
