#include "timesync/SyncEngine.h"

#include "timesync/ArrivalReading.h"
#include "timesync/NtsKeRecords.h"
#include "timesync/NtsKeyExchange.h"
#include "timesync/NtsPacket.h"
#include "timesync/ReplyMeasurement.h"
#include "timesync/SockHelper.h"
#include "timesync/SocketTag.h"

#include <algorithm>
#include <utility>

namespace korvane {

namespace {

constexpr int kTickMs = 1000;
constexpr int kTimeOutSeconds = 5;
constexpr int kRunSeconds = 15;
constexpr int kFirstRetrySeconds = 10;
constexpr int kLongestRetrySeconds = 600;
// The exchange's thread gives up a little after the attempt, which has ended by then.
constexpr int kExchangeGraceMs = 1000;

// 10 s after the first failure, doubling with each further one up to 10 minutes, so an
// unanswered server is never asked more often than every 15 s and ever less often.
int retryDelaySeconds(int consecutiveFailures) {
    int seconds = kFirstRetrySeconds;
    for (int i = 1; i < consecutiveFailures && seconds < kLongestRetrySeconds; ++i)
        seconds *= 2;
    return std::min(seconds, kLongestRetrySeconds);
}

} // namespace

struct SyncEngine::Request {
    int id = 0;
    std::string tag;
    std::unique_ptr<UdpSocket> socket;
    SyncSource source;
    std::uint64_t nonce = 0;
    std::int64_t sentAt = 0;   // monotonic nanoseconds
    unsigned ignoredKinds = 0; // a flood of stray replies reports one of each kind
    std::vector<std::uint8_t> uniqueId;
    std::shared_ptr<TimeServer> record;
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

SyncEngine::SyncEngine(SyncEngineServices services, RequestFlags runFlags, SyncListener& listener)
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
    SendRequest(record ? record : std::make_shared<TimeServer>());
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
    End(TimedOut{wait_, TimeLimit::Run, kRunSeconds, ntsAttempt_, NextRetryDelay()});
}

void SyncEngine::Report(const SyncProgress& progress) {
    listener_.syncProgress(progress);
}

void SyncEngine::End(const SyncOutcome& outcome) {
    StopTimers();
    if (answered(outcome))
        consecutiveFailures_ = 0;
    listener_.syncEnded(outcome);
}

int SyncEngine::NextRetryDelay() {
    return retryDelaySeconds(++consecutiveFailures_);
}

void SyncEngine::SendRequest(const std::shared_ptr<TimeServer>& record) {
    const std::string& hostName = record->HostName();
    Report(Connecting{hostName});
    const auto address = ParseServerAddress(hostName);
    if (!address) {
        End(NameNotFound{hostName, false});
        return;
    }
    ntsAttempt_ = address->nts;
    if (address->nts) {
        if (ntsKeys_ && !(ntsServer_ == *address))
            ntsKeys_.reset();
        ntsServer_ = *address;
        StartNts(record);
        return;
    }
    const std::uint16_t port = address->port;
    wait_ = {SyncStep::NameLookup, address->host, {}, port, Transport::Udp};
    SockHelper(services_.resolver)
        .HostAddress(address->host, Guarded<std::string>(
                                        [record, port](SyncEngine& self, std::string hostAddress) {
                                            self.OnResolved(record, port, std::move(hostAddress));
                                        }));
}

void SyncEngine::OnResolved(const std::shared_ptr<TimeServer>& record, std::uint16_t port,
                            std::string hostAddress) {
    if (hostAddress.empty()) {
        End(NameNotFound{record->HostName(), false});
        return;
    }
    SendTo(record, UdpEndpoint{std::move(hostAddress), port});
}

void SyncEngine::SendTo(const std::shared_ptr<TimeServer>& record, const UdpEndpoint& server) {
    auto request = std::make_unique<Request>();
    request->id = nextRequestId_++;
    request->source = {record->HostName(), record->Index(), server, ntsAttempt_};
    request->nonce = services_.nonce();
    request->tag = PackSocketTag({kTimeOutSeconds, runFlags_, record->Index()});
    request->record = record;
    Report(Asking{request->source});
    wait_ = {SyncStep::Ntp, "", server, server.port, Transport::Udp};
    const std::vector<std::uint8_t> packet = BuildPacket(*request);
    SocketError error;
    request->socket = services_.network.connect(
        server, Guarded<UdpArrival>([id = request->id](SyncEngine& self, UdpArrival arrival) {
            self.OnArrival(id, arrival);
        }),
        error);
    request->sentAt = services_.clock.monotonicNanoseconds();
    if (!request->socket || !request->socket->send(packet, error)) {
        End(NotSent{server, error, ntsAttempt_, NextRetryDelay()});
        return;
    }
    requests_.push_back(std::move(request));
    // Restarted so that every request gets five whole ticks.
    timeOutTimer_->setEnabled(false);
    timeOutTimer_->setEnabled(true);
}

void SyncEngine::OnArrival(int requestId, const UdpArrival& arrival) {
    Request* request = Find(requestId);
    if (!request)
        return;
    const double roundTripMs = static_cast<double>(arrival.receivedAt - request->sentAt) / 1e6;
    const SyncSource source = request->source;
    if (arrival.error) {
        Release(requestId);
        End(ReceiveFailed{source.address, *arrival.error, source.nts});
        return;
    }
    AwaitedReply awaited;
    awaited.server = source.address;
    awaited.nonce = request->nonce;
    if (source.nts) {
        awaited.cipher = services_.siv;
        awaited.uniqueId = request->uniqueId;
        awaited.serverKey = ntsKeys_->serverKey;
    }
    ArrivalReading reading = readArrival(awaited, arrival);
    switch (reading.kind) {
    case ArrivalReading::Kind::Ignored:
        // Only a reply to the request ends the wait.
        Ignore(*request, reading.ignored, arrival);
        return;
    case ArrivalReading::Kind::NewKeys: {
        const auto record = request->record;
        Release(requestId);
        timeOutTimer_->setEnabled(false);
        if (std::exchange(newKeysAsked_, true)) {
            End(NewKeysAskedAgain{});
            return;
        }
        Report(NewKeysAsked{});
        KeyExchange(record);
        return;
    }
    case ArrivalReading::Kind::Reply:
        break;
    }
    Release(requestId);
    if (source.nts) {
        for (auto& cookie : reading.cookies)
            if (ntsKeys_->cookies.size() < kMaxNtsCookies)
                ntsKeys_->cookies.push_back(std::move(cookie));
        Report(ReplyAuthenticated{});
    }
    Measure(source, reading.header, roundTripMs, arrival.receivedAt);
}

void SyncEngine::Ignore(Request& request, IgnoredDatagram kind, const UdpArrival& arrival) {
    const unsigned bit = 1u << static_cast<unsigned>(kind);
    if (request.ignoredKinds & bit)
        return;
    request.ignoredKinds |= bit;
    Report(DatagramIgnored{kind, arrival.sender, arrival.bytes.size()});
}

void SyncEngine::StartNts(const std::shared_ptr<TimeServer>& record) {
    if (!services_.tls || !services_.siv) {
        End(NtsUnavailable{});
        return;
    }
    if (ntsKeys_ && !ntsKeys_->cookies.empty())
        SendNts(record);
    else
        KeyExchange(record);
}

void SyncEngine::KeyExchange(const std::shared_ptr<TimeServer>& record) {
    ntsKeys_.reset();
    wait_ = {SyncStep::NameLookup, ntsServer_.host, {}, ntsServer_.port, Transport::Tcp};
    services_.resolver.resolve(ntsServer_.host,
                               Guarded<std::vector<std::string>>(
                                   [record](SyncEngine& self, std::vector<std::string> addresses) {
                                       self.ExchangeKeys(record, std::move(addresses));
                                   }));
}

void SyncEngine::ExchangeKeys(const std::shared_ptr<TimeServer>& record,
                              std::vector<std::string> addresses) {
    if (addresses.empty()) {
        End(NameNotFound{ntsServer_.host, true});
        return;
    }
    wait_ = {SyncStep::KeyExchange, ntsServer_.host, {}, ntsServer_.port, Transport::Tcp};
    services_.tls->exchange(
        keyExchangeRequest(ntsServer_, std::move(addresses), MillisecondsLeft() + kExchangeGraceMs),
        Guarded<TlsExchangeResult>([record](SyncEngine& self, TlsExchangeResult result) {
            self.OnKeyExchange(record, result);
        }));
}

void SyncEngine::OnKeyExchange(const std::shared_ptr<TimeServer>& record,
                               const TlsExchangeResult& result) {
    auto reading = readKeyExchange(result);
    if (const auto* failed = std::get_if<KeyExchangeFailed>(&reading)) {
        End(*failed);
        return;
    }
    ntsKeys_ = std::make_unique<NtsKeys>(std::move(std::get<NtsKeys>(reading)));
    Report(KeysExchanged{ntsServer_.host});
    SendNts(record);
}

void SyncEngine::SendNts(const std::shared_ptr<TimeServer>& record) {
    const std::uint16_t port = ntsKeys_->ntpPort;
    if (!ntsKeys_->ntpAddress.empty()) {
        SendTo(record, UdpEndpoint{ntsKeys_->ntpAddress, port});
        return;
    }
    const std::string host = ntsKeys_->ntpHost;
    wait_ = {SyncStep::NameLookup, host, {}, port, Transport::Udp};
    SockHelper(services_.resolver)
        .HostAddress(
            FullyQualified(host),
            Guarded<std::string>([record, port, host](SyncEngine& self, std::string address) {
                if (address.empty()) {
                    self.End(NameNotFound{host, true});
                    return;
                }
                self.ntsKeys_->ntpAddress = address;
                self.SendTo(record, UdpEndpoint{std::move(address), port});
            }));
}

std::vector<std::uint8_t> SyncEngine::BuildPacket(Request& request) {
    if (!request.source.nts) {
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

void SyncEngine::Measure(const SyncSource& source, const SntpPacket& header, double roundTripMs,
                         std::int64_t receivedAt) {
    // The measurement is done; setting the clock (perhaps after a password prompt) is not
    // timed.
    StopTimers();
    auto verdict = measureReply(header, roundTripMs, receivedAt, readClock(services_.clock));
    if (const auto* refused = std::get_if<ReplyRefused>(&verdict)) {
        End(*refused);
        return;
    }
    const SourceMeasurement measurement{source, std::get<ReplyMeasurement>(verdict)};
    Report(ReplyMeasured{measurement});
    if (!(runFlags_ & kSetClockFlag)) {
        End(Answered{measurement, std::nullopt});
        return;
    }
    services_.clockSetter.setUtc(
        measurement.reply.serverTime,
        Guarded<ClockSetResult>([measurement](SyncEngine& self, ClockSetResult result) {
            self.End(Answered{measurement, std::move(result)});
        }));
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
        const UdpEndpoint server = Find(id)->source.address;
        Release(id);
        const SyncWait wait{SyncStep::Ntp, "", server, server.port, Transport::Udp};
        End(TimedOut{wait, TimeLimit::Reply, kTimeOutSeconds, ntsAttempt_, NextRetryDelay()});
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
