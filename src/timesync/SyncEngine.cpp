#include "timesync/SyncEngine.h"

#include "core/Conversions.h"
#include "timesync/NtsKeRecords.h"
#include "timesync/NtsPacket.h"
#include "timesync/SockHelper.h"
#include "timesync/SocketTag.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvane {

namespace {

constexpr int kTickMs = 1000;
constexpr int kTimeOutSeconds = 5;
constexpr int kRunSeconds = 15;
constexpr int kFirstRetrySeconds = 10;
constexpr int kLongestRetrySeconds = 600;
constexpr int kKeyExchangeStepMs = 5000;
// The exchange's thread gives up a little after the attempt, which has ended by then.
constexpr int kExchangeGraceMs = 1000;
constexpr std::string_view kNtsAlpn = "ntske/1";
constexpr std::string_view kNtsExporterLabel = "EXPORTER-network-time-security";

// 10 s after the first failure, doubling with each further one up to 10 minutes, so an
// unanswered server is never asked more often than every 15 s and ever less often.
int retryDelaySeconds(int consecutiveFailures) {
    int seconds = kFirstRetrySeconds;
    for (int i = 1; i < consecutiveFailures && seconds < kLongestRetrySeconds; ++i)
        seconds *= 2;
    return std::min(seconds, kLongestRetrySeconds);
}

std::string endpointText(const UdpEndpoint& endpoint) {
    const bool v6 = endpoint.address.find(':') != std::string::npos;
    return (v6 ? "[" + endpoint.address + "]" : endpoint.address) + ":" +
           std::to_string(endpoint.port);
}

std::string errorLine(const SocketError& error) {
    return "Error: " + error.description + " (" + std::to_string(error.number) + ")";
}

std::uint64_t readOriginate(const SntpPacket& packet) {
    return ReadSntpReply(packet).originate;
}

// The exporter's context: NTPv4, the AEAD algorithm, then 0 for the client's key and 1
// for the server's.
std::vector<std::uint8_t> exporterContext(std::uint8_t direction) {
    return {0, kNtsNextProtocolNtpV4, 0, kAeadAesSivCmac256, direction};
}

std::string tlsStep(TlsExchangeResult::Failure failure) {
    switch (failure) {
    case TlsExchangeResult::Failure::Connection:
        return "connection";
    case TlsExchangeResult::Failure::Certificate:
        return "certificate";
    case TlsExchangeResult::Failure::Protocol:
        return "key exchange";
    default:
        return "TLS";
    }
}

// The kinds of datagram that are not the reply, each logged once per request.
enum IgnoredKind : unsigned {
    kFromStranger = 1,
    kStale = 2,
    kWrongSize = 4,
    kUnauthenticated = 8,
};

} // namespace

struct SyncEngine::Request {
    int id = 0;
    std::string tag;
    std::unique_ptr<UdpSocket> socket;
    UdpEndpoint server;
    std::uint64_t nonce = 0;
    std::int64_t sentAt = 0;   // monotonic nanoseconds
    unsigned ignoredKinds = 0; // a flood of stray replies logs one line of each kind
    bool nts = false;
    std::vector<std::uint8_t> uniqueId;
    std::shared_ptr<TimeServer> record;
};

struct SyncEngine::NtsKeys {
    std::vector<std::uint8_t> clientKey;
    std::vector<std::uint8_t> serverKey;
    std::vector<std::vector<std::uint8_t>> cookies;
    std::string ntpHost;    // named by the key exchange, else empty
    std::string ntpAddress; // where the requests go, once known
    std::uint16_t ntpPort = kSntpPort;
};

template <typename Arg>
std::function<void(Arg)>
SyncEngine::Guarded(std::function<void(SyncEngine&, std::type_identity_t<Arg>)> work) {
    return [alive = std::weak_ptr<int>(lifetime_), attempt = attempt_, self = this,
            work = std::move(work)](Arg arg) {
        if (alive.expired() || self->attempt_ != attempt)
            return;
        work(*self, std::move(arg));
    };
}

SyncEngine::SyncEngine(TimeSyncServices services, RequestFlags runFlags, SyncListener& listener)
    : services_(std::move(services)), runFlags_(runFlags), listener_(listener),
      timeOutTimer_(services_.scheduler.createTimer()),
      deadlineTimer_(services_.scheduler.createTimer()) {
    timeOutTimer_->setInterval(kTickMs);
    timeOutTimer_->onTick([this] { TimeOutTick(); });
    deadlineTimer_->setInterval(kRunSeconds * 1000);
    deadlineTimer_->onTick([this] { RunOutOfTime(); });
}

SyncEngine::~SyncEngine() = default;

void SyncEngine::Start() {
    ++attempt_;
    requests_.clear();
    newKeysAsked_ = false;
    StopTimers();
    startedAt_ = services_.clock.monotonicNanoseconds();
    deadlineTimer_->setEnabled(true);
    auto& directory = services_.directory;
    directory.SelectServer(directory.ChosenHost());
    auto record = directory.CurrentServer();
    // A server outside the directory (another port, a private server) is asked by name.
    if (directory.SelectedServerIndex() == TimeSync::kServerNotFound &&
        !directory.ChosenHost().empty()) {
        record = std::make_shared<TimeServer>();
        record->SetHostName(directory.ChosenHost());
    }
    SendRequest(record ? record : std::make_shared<TimeServer>(), runFlags_);
}

void SyncEngine::Stop() {
    StopTimers();
    requests_.clear();
    ++attempt_;
}

void SyncEngine::StopTimers() {
    timeOutTimer_->setEnabled(false);
    deadlineTimer_->setEnabled(false);
}

int SyncEngine::MillisecondsLeft() const {
    const std::int64_t spent = (services_.clock.monotonicNanoseconds() - startedAt_) / 1'000'000;
    return static_cast<int>(std::max<std::int64_t>(kRunSeconds * 1000 - spent, 0));
}

void SyncEngine::RunOutOfTime() {
    ++attempt_; // the lookup, exchange or reply still on its way is dropped
    requests_.clear();
    const std::string limit = "(" + std::to_string(kRunSeconds) + " seconds) while " + step_.doing;
    AddLogLine(ntsAttempt_ ? "NTS error (" + step_.name + "): time ran out " + limit
                           : "Time ran out " + limit);
    ShowFailure(step_.port, step_.tcp);
}

void SyncEngine::SendRequest(const std::shared_ptr<TimeServer>& record, RequestFlags flags) {
    const std::string& hostName = record->HostName();
    AddLogLine("Connecting to:  " + hostName);
    const auto address = ParseServerAddress(hostName);
    if (!address) {
        AddLogLine("Could not resolve host name: " + hostName);
        EndWithoutResult();
        return;
    }
    ntsAttempt_ = address->nts;
    if (address->nts) {
        if (ntsKeys_ && !(ntsServer_ == *address))
            ntsKeys_.reset();
        ntsServer_ = *address;
        StartNts(record, flags);
        return;
    }
    const std::uint16_t port = address->port;
    step_ = {"", "looking up " + address->host, port, false};
    SockHelper(services_.resolver)
        .HostAddress(
            address->host,
            Guarded<std::string>([record, flags, port](SyncEngine& self, std::string hostAddress) {
                self.OnResolved(record, flags, port, std::move(hostAddress));
            }));
}

void SyncEngine::OnResolved(std::shared_ptr<TimeServer> record, RequestFlags flags,
                            std::uint16_t port, std::string hostAddress) {
    if (hostAddress.empty()) {
        AddLogLine("Could not resolve host name: " + record->HostName());
        EndWithoutResult();
        return;
    }
    SendTo(record, flags, UdpEndpoint{std::move(hostAddress), port});
}

void SyncEngine::SendTo(const std::shared_ptr<TimeServer>& record, RequestFlags flags,
                        const UdpEndpoint& server) {
    if ((flags & kSetClockFlag) && services_.rememberSntpServer)
        services_.rememberSntpServer(record->HostName());

    step_ = {"NTP", "waiting for the reply from " + endpointText(server), server.port, false};
    auto request = std::make_unique<Request>();
    request->id = nextRequestId_++;
    request->server = server;
    request->nonce = services_.nonce();
    request->tag = PackSocketTag({kTimeOutSeconds, flags, record->Index()});
    request->nts = ntsAttempt_;
    request->record = record;
    const std::vector<std::uint8_t> packet = BuildPacket(*request);
    SocketError error;
    request->socket = services_.network.connect(
        request->server,
        Guarded<UdpArrival>([id = request->id](SyncEngine& self, UdpArrival arrival) {
            self.OnArrival(id, std::move(arrival));
        }),
        error);
    request->sentAt = services_.clock.monotonicNanoseconds();
    if (!request->socket || !request->socket->send(packet, error)) {
        AddLogLine(ntsAttempt_ ? "NTS error (NTP): the request to " + endpointText(server) +
                                     " could not be sent: " + error.description
                               : errorLine(error));
        ShowFailure(server.port);
        return;
    }
    requests_.push_back(std::move(request));
    // Restarted so that every request gets five whole ticks.
    timeOutTimer_->setEnabled(false);
    timeOutTimer_->setEnabled(true);
}

void SyncEngine::OnArrival(int requestId, UdpArrival arrival) {
    Request* request = Find(requestId);
    if (!request)
        return;
    const double roundTripMs = static_cast<double>(arrival.receivedAt - request->sentAt) / 1e6;
    if (arrival.error) {
        AddLogLine(request->nts
                       ? "NTS error (NTP): the request to " + endpointText(request->server) +
                             " failed: " + arrival.error->description
                       : errorLine(*arrival.error));
        Release(requestId);
        EndWithoutResult();
        return;
    }
    if (arrival.sender != request->server) {
        Ignore(*request, kFromStranger,
               "Ignored a reply from " + endpointText(arrival.sender) +
                   ", which is not the server");
        return;
    }
    if (request->nts) {
        OnNtsArrival(*request, arrival, roundTripMs);
        return;
    }
    // Only a reply to the request ends the wait: another datagram is logged and passed over.
    if (arrival.bytes.size() != kSntpPacketSize) {
        Ignore(*request, kWrongSize,
               "Invalid reply - expected " + std::to_string(kSntpPacketSize) + " bytes, Received " +
                   std::to_string(arrival.bytes.size()) + " bytes");
        return;
    }
    SntpPacket packet;
    std::copy(arrival.bytes.begin(), arrival.bytes.end(), packet.begin());
    if (readOriginate(packet) != request->nonce) {
        Ignore(*request, kStale, "Ignored a reply that does not answer the request sent");
        return;
    }
    const auto tag = UnpackSocketTag(request->tag);
    Release(requestId);
    DecodeSntp(tag->flags, packet, tag->position, roundTripMs, arrival.receivedAt);
}

void SyncEngine::Ignore(Request& request, unsigned kind, std::string_view line) {
    if (request.ignoredKinds & kind)
        return;
    request.ignoredKinds |= kind;
    AddLogLine(line);
}

void SyncEngine::StartNts(const std::shared_ptr<TimeServer>& record, RequestFlags flags) {
    if (!services_.tls || !services_.siv) {
        NtsFailure("TLS", "not available in this program");
        return;
    }
    if (ntsKeys_ && !ntsKeys_->cookies.empty())
        SendNts(record, flags);
    else
        KeyExchange(record, flags);
}

void SyncEngine::KeyExchange(const std::shared_ptr<TimeServer>& record, RequestFlags flags) {
    ntsKeys_.reset();
    step_ = {"name lookup", "looking up " + ntsServer_.host, ntsServer_.port, true};
    services_.resolver.resolve(
        ntsServer_.host, Guarded<std::vector<std::string>>(
                             [record, flags](SyncEngine& self, std::vector<std::string> addresses) {
                                 self.ExchangeKeys(record, flags, std::move(addresses));
                             }));
}

void SyncEngine::ExchangeKeys(const std::shared_ptr<TimeServer>& record, RequestFlags flags,
                              std::vector<std::string> addresses) {
    if (addresses.empty()) {
        NtsFailure("name lookup", "no address found for " + ntsServer_.host);
        return;
    }
    step_ = {"key exchange", "exchanging keys with " + ntsServer_.host, ntsServer_.port, true};
    TlsExchangeRequest request;
    request.host = ntsServer_.host;
    request.addresses = std::move(addresses);
    request.port = ntsServer_.port;
    request.alpn = kNtsAlpn;
    request.message = BuildKeRequest();
    request.answerComplete = KeResponseComplete;
    request.maxAnswerBytes = kMaxKeResponse;
    request.stepTimeoutMs = kKeyExchangeStepMs;
    request.totalTimeoutMs = MillisecondsLeft() + kExchangeGraceMs;
    request.exporterLabel = kNtsExporterLabel;
    request.exporterContexts = {exporterContext(0), exporterContext(1)};
    request.exportedBytes = kSivKeyBytes;
    services_.tls->exchange(
        std::move(request),
        Guarded<TlsExchangeResult>([record, flags](SyncEngine& self, TlsExchangeResult result) {
            self.OnKeyExchange(record, flags, result);
        }));
}

void SyncEngine::OnKeyExchange(const std::shared_ptr<TimeServer>& record, RequestFlags flags,
                               const TlsExchangeResult& result) {
    if (result.failure != TlsExchangeResult::Failure::None) {
        NtsFailure(tlsStep(result.failure), result.detail);
        return;
    }
    KeReading reading = ReadKeResponse(result.answer);
    if (!reading.offer) {
        NtsFailure("key exchange", reading.problem);
        return;
    }
    if (result.exportedKeys.size() != 2 || result.exportedKeys[0].size() != kSivKeyBytes ||
        result.exportedKeys[1].size() != kSivKeyBytes) {
        NtsFailure("key exchange", "no keys from the TLS session");
        return;
    }
    // A server named by the key exchange is asked with NTS like the one named by the
    // user, never without it; without one, the address the key exchange reached is.
    const auto& named = reading.offer->ntpServer;
    ntsKeys_ = std::make_unique<NtsKeys>(
        NtsKeys{result.exportedKeys[0], result.exportedKeys[1], std::move(reading.offer->cookies),
                named.value_or(""), named ? "" : result.connectedAddress,
                reading.offer->ntpPort.value_or(kSntpPort)});
    AddLogLine("Key exchange with " + ntsServer_.host + " done (AES-SIV-CMAC-256)");
    SendNts(record, flags);
}

void SyncEngine::SendNts(const std::shared_ptr<TimeServer>& record, RequestFlags flags) {
    const std::uint16_t port = ntsKeys_->ntpPort;
    if (!ntsKeys_->ntpAddress.empty()) {
        SendTo(record, flags, UdpEndpoint{ntsKeys_->ntpAddress, port});
        return;
    }
    const std::string host = ntsKeys_->ntpHost;
    step_ = {"name lookup", "looking up " + host, port, false};
    SockHelper(services_.resolver)
        .HostAddress(FullyQualified(host),
                     Guarded<std::string>(
                         [record, flags, port, host](SyncEngine& self, std::string address) {
                             if (address.empty()) {
                                 self.NtsFailure("name lookup", "no address found for " + host);
                                 return;
                             }
                             self.ntsKeys_->ntpAddress = address;
                             self.SendTo(record, flags, UdpEndpoint{std::move(address), port});
                         }));
}

std::vector<std::uint8_t> SyncEngine::BuildPacket(Request& request) {
    if (!request.nts) {
        const SntpPacket packet = BuildSntpRequest(request.nonce);
        return {packet.begin(), packet.end()};
    }
    const auto randomBytes = [this](std::size_t count) {
        std::vector<std::uint8_t> bytes;
        while (bytes.size() < count) {
            const std::uint64_t value = services_.nonce();
            for (int i = 0; i < 8; ++i)
                bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return bytes;
    };
    request.uniqueId = randomBytes(kNtsUniqueIdBytes);
    const std::vector<std::uint8_t> nonce = randomBytes(kNtsNonceBytes);
    // Each cookie is used once; the placeholders ask the reply to make up the stock.
    const std::vector<std::uint8_t> cookie = std::move(ntsKeys_->cookies.back());
    ntsKeys_->cookies.pop_back();
    const int placeholders = std::max(0, static_cast<int>(kMaxNtsCookies) - 1 -
                                             static_cast<int>(ntsKeys_->cookies.size()));
    return BuildNtsRequest(request.nonce,
                           {request.uniqueId, cookie, placeholders, ntsKeys_->clientKey, nonce},
                           *services_.siv);
}

void SyncEngine::OnNtsArrival(Request& request, const UdpArrival& arrival, double roundTripMs) {
    NtsReplyReading reading =
        ReadNtsReply(arrival.bytes, request.uniqueId, ntsKeys_->serverKey, *services_.siv);
    const int requestId = request.id;
    switch (reading.outcome) {
    case NtsReplyReading::Outcome::NewKeys: {
        // Read only when it echoes this request's Unique Identifier.
        const auto tag = UnpackSocketTag(request.tag);
        const auto record = request.record;
        Release(requestId);
        timeOutTimer_->setEnabled(false);
        if (std::exchange(newKeysAsked_, true)) {
            NtsFailure("authentication", "the server asked for a new key exchange again");
            return;
        }
        AddLogLine("The server asked for a new NTS key exchange");
        KeyExchange(record, tag->flags);
        return;
    }
    case NtsReplyReading::Outcome::NotOurs:
    case NtsReplyReading::Outcome::Rejected:
        // Anyone on the path can send these; the authentic reply may still come.
        Ignore(request, kUnauthenticated, "Ignored a reply that does not authenticate");
        return;
    case NtsReplyReading::Outcome::Authenticated:
        break;
    }
    if (readOriginate(reading.header) != request.nonce) {
        Ignore(request, kStale, "Ignored a reply that does not answer the request sent");
        return;
    }
    for (auto& cookie : reading.cookies)
        if (ntsKeys_->cookies.size() < kMaxNtsCookies)
            ntsKeys_->cookies.push_back(std::move(cookie));
    const auto tag = UnpackSocketTag(request.tag);
    Release(requestId);
    AddLogLine("Reply authenticated with NTS");
    DecodeSntp(tag->flags, reading.header, tag->position, roundTripMs, arrival.receivedAt);
}

void SyncEngine::NtsFailure(const std::string& step, const std::string& problem) {
    AddLogLine("NTS error (" + step + "): " + problem);
    EndWithoutResult();
}

void SyncEngine::DecodeSntp(RequestFlags flags, const SntpPacket& packet, int position,
                            double roundTripMs, std::int64_t receivedAt) {
    // The measurement is done; setting the clock (perhaps after a password prompt) is not
    // timed.
    StopTimers();
    const SYSTEMTIME now = services_.clock.utcNow();
    // The computer's time when the reply arrived.
    const std::int64_t nowMicroseconds =
        services_.clock.utcMicroseconds() -
        (services_.clock.monotonicNanoseconds() - receivedAt) / 1000;
    AddLogLine(ResponseLine(roundTripMs));
    const SntpReply reply = ReadSntpReply(packet);
    if (const auto rejection = SntpRejection(reply)) {
        AddLogLine(*rejection);
        EndWithoutResult();
        return;
    }
    const NtpSeconds transmit =
        NtpTimestampSeconds(std::span<const std::uint8_t, 8>(packet.data() + 40, 8));
    // The server's time at arrival: its transmit time plus half the round trip.
    const auto serverMs = static_cast<std::int64_t>(
        roundHalfEven(static_cast<double>(transmit.milliseconds()) + roundTripMs / 2));
    AddLogLine("Computer's current date/time: " + FormatSystemTime(now));
    AddLogLine("Server's current date/time: " +
               FormatSystemTime(NtpMillisecondsToSystemTime(serverMs)));
    // The difference and the clock use the exact times; the log lines show milliseconds.
    const std::int64_t serverMicroseconds =
        (transmit.nanoseconds() + std::llround(roundTripMs * 500'000.0)) / 1000 -
        kNtpToUnixSeconds * 1'000'000;
    const double difference = static_cast<double>(serverMicroseconds - nowMicroseconds) / 1e6;
    UpdateServerRecord(position, reply.stratum, roundTripMs);
    RecordMeasurement(difference);
    if (!(flags & kSetClockFlag)) {
        AddLogLine("Difference/adjustment to computer's clock: " + DifferenceText(difference));
        Finish(false);
        return;
    }
    services_.clockSetter.setUtc(
        {serverMicroseconds, receivedAt},
        Guarded<ClockSetResult>([difference](SyncEngine& self, ClockSetResult result) {
            self.OnClockSet(result, difference);
        }));
}

void SyncEngine::RecordMeasurement(double differenceSeconds) {
    Settings& settings = services_.settings;
    settings.writeText(keys::LastSyncTime,
                       std::to_string(services_.clock.utcMicroseconds() / 1'000'000));
    settings.writeText(keys::LastSyncOffset, shortestText(differenceSeconds));
    settings.writeText(keys::LastSyncServer, services_.directory.ChosenHost());
}

void SyncEngine::OnClockSet(const ClockSetResult& result, double differenceSeconds) {
    switch (result.outcome) {
    case ClockSetResult::Outcome::Set:
        AddLogLine("Difference/adjustment to computer's clock: " +
                   DifferenceText(differenceSeconds));
        Finish(true);
        return;
    case ClockSetResult::Outcome::KeptBySystem:
        AddLogLine("The computer's own time service keeps the clock, so it was left unchanged.");
        AddLogLine("Difference to computer's clock: " + DifferenceText(differenceSeconds));
        Finish(true);
        return;
    case ClockSetResult::Outcome::Failed:
        AddLogLine("ERROR:  The computer's clock could not be set: " + result.reason);
        AddLogLine("Difference to computer's clock: " + DifferenceText(differenceSeconds));
        EndWithoutResult();
        return;
    }
}

void SyncEngine::UpdateServerRecord(int position, int stratum, double roundTripMs) {
    const auto& servers = services_.directory.Servers();
    if (position < 0 || position >= static_cast<int>(servers.size()))
        return;
    TimeServer& server = *servers[position];
    server.SetSntpSupported(true);
    server.SetStratum(stratum);
    if (server.RoundTrip() <= 0)
        server.SetRoundTrip(static_cast<int>(std::lround(roundTripMs)));
    server.SetEnabled(true);
}

void SyncEngine::AddLogLine(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    listener_.syncLogLine(std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1)));
}

void SyncEngine::ShowFailure(std::uint16_t port, bool tcp) {
    StopTimers();
    AddLogLine("ERROR:  The connection has timed out.");
    AddLogLine("First, make sure you're connected to the Internet.");
    AddLogLine("If you are, click on the \"Retry\" button to make another attempt, or");
    AddLogLine("   click on the \"Settings\" button to switch to a different time server.");
    AddLogLine("If you're using a firewall or other type of Internet filter, make sure");
    AddLogLine("   the program can access " + std::string(tcp ? "TCP" : "UDP") + " port " +
               std::to_string(port) + ".");
    listener_.syncFailed(retryDelaySeconds(++consecutiveFailures_));
}

void SyncEngine::EndWithoutResult() {
    StopTimers();
    listener_.syncEndedWithoutResult();
}

void SyncEngine::Finish(bool recordSync) {
    StopTimers();
    if (recordSync)
        services_.settings.writeDate(keys::PreviousAutoSync, services_.clock.localNow());
    consecutiveFailures_ = 0;
    listener_.syncFinished();
}

void SyncEngine::TimeOutTick() {
    std::vector<int> expired;
    for (const auto& request : requests_) {
        auto tag = UnpackSocketTag(request->tag);
        --tag->secondsLeft;
        request->tag = PackSocketTag(*tag);
        if (tag->secondsLeft <= 0)
            expired.push_back(request->id);
    }
    for (const int id : expired) {
        const UdpEndpoint server = Find(id)->server;
        Release(id);
        if (ntsAttempt_)
            AddLogLine("NTS error (NTP): no reply from " + endpointText(server) + " within " +
                       std::to_string(kTimeOutSeconds) + " seconds");
        ShowFailure(server.port);
    }
}

std::vector<std::string> SyncEngine::SocketTags() const {
    std::vector<std::string> tags;
    for (const auto& request : requests_)
        tags.push_back(request->tag);
    return tags;
}

SyncEngine::Request* SyncEngine::Find(int requestId) {
    for (auto& request : requests_)
        if (request->id == requestId)
            return request.get();
    return nullptr;
}

void SyncEngine::Release(int requestId) {
    std::erase_if(requests_, [requestId](const auto& request) { return request->id == requestId; });
}

} // namespace korvane
