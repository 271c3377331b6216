#include "timesync/SourceQuery.h"

#include "timesync/ArrivalReading.h"
#include "timesync/NtsKeRecords.h"
#include "timesync/NtsKeyExchange.h"
#include "timesync/NtsPacket.h"
#include "timesync/SockHelper.h"
#include "timesync/SocketTag.h"

#include <algorithm>
#include <utility>

namespace korvane {

namespace {

constexpr int kTickMs = 1000;
constexpr int kTimeOutSeconds = 5;
// The exchange's thread gives up a little after the attempt, which has ended by then.
constexpr int kExchangeGraceMs = 1000;

} // namespace

struct SourceQuery::Request {
    int id = 0;
    std::string tag;
    std::unique_ptr<UdpSocket> socket;
    SyncSource source;
    std::uint64_t nonce = 0;
    std::int64_t sentAt = 0;   // monotonic nanoseconds
    unsigned ignoredKinds = 0; // a flood of stray replies reports one of each kind
    std::vector<std::uint8_t> uniqueId;
};

template <typename Arg>
std::function<void(Arg)>
SourceQuery::Guarded(std::function<void(SourceQuery&, std::type_identity_t<Arg>)> work) {
    return [alive = std::weak_ptr<int>(lifetime_), start = start_, self = this,
            work = std::move(work)](Arg arg) {
        if (alive.expired() || self->start_ != start)
            return;
        work(*self, std::move(arg));
    };
}

SourceQuery::SourceQuery(SyncEngineServices services, RequestFlags runFlags, std::string server,
                         int position)
    : services_(std::move(services)), runFlags_(runFlags), server_(std::move(server)),
      position_(position), address_(ParseServerAddress(server_)),
      timeOutTimer_(services_.scheduler.createTimer()) {
    timeOutTimer_->setInterval(kTickMs);
    timeOutTimer_->onTick([this] { TimeOutTick(); });
}

SourceQuery::~SourceQuery() = default;

void SourceQuery::Start(Options options, Events events) {
    Stop();
    options_ = std::move(options);
    events_ = std::move(events);
    running_ = true;
    newKeysAsked_ = false;
    Report(Connecting{server_});
    if (!address_) {
        End(NameNotFound{server_, false});
        return;
    }
    if (address_->nts) {
        StartNts();
        return;
    }
    const std::uint16_t port = address_->port;
    wait_ = {SyncStep::NameLookup, address_->host, {}, port, Transport::Udp};
    SockHelper(services_.resolver)
        .HostAddress(address_->host,
                     Guarded<std::string>([port](SourceQuery& self, std::string hostAddress) {
                         self.OnResolved(port, hostAddress);
                     }));
}

void SourceQuery::Stop() {
    timeOutTimer_->setEnabled(false);
    requests_.clear();
    running_ = false;
    ++start_; // the lookup, exchange or reply still on its way is dropped
}

void SourceQuery::Report(const SyncProgress& progress) {
    events_.progress(progress);
}

void SourceQuery::End(const SyncOutcome& outcome) {
    Stop();
    events_.ended(outcome);
}

void SourceQuery::OnResolved(std::uint16_t port, const std::string& hostAddress) {
    if (hostAddress.empty()) {
        End(NameNotFound{server_, false});
        return;
    }
    SendTo(UdpEndpoint{hostAddress, port});
}

void SourceQuery::SendTo(const UdpEndpoint& server) {
    auto request = std::make_unique<Request>();
    request->id = nextRequestId_++;
    request->source = {server_, position_, server, nts()};
    request->nonce = services_.nonce();
    request->tag = PackSocketTag({kTimeOutSeconds, runFlags_, position_});
    Report(Asking{request->source});
    wait_ = {SyncStep::Ntp, "", server, server.port, Transport::Udp};
    const std::vector<std::uint8_t> packet = BuildPacket(*request);
    SocketError error;
    request->socket = services_.network.connect(
        server, Guarded<UdpArrival>([id = request->id](SourceQuery& self, UdpArrival arrival) {
            self.OnArrival(id, arrival);
        }),
        error);
    request->sentAt = services_.clock.monotonicNanoseconds();
    if (!request->socket || !request->socket->send(packet, error)) {
        End(NotSent{server, error, nts()});
        return;
    }
    requests_.push_back(std::move(request));
    // Restarted so that every request gets five whole ticks.
    timeOutTimer_->setEnabled(false);
    timeOutTimer_->setEnabled(true);
}

void SourceQuery::OnArrival(int requestId, const UdpArrival& arrival) {
    Request* request = Find(requestId);
    if (!request)
        return;
    const double roundTripMs = static_cast<double>(arrival.receivedAt - request->sentAt) / 1e6;
    const SyncSource source = request->source;
    if (arrival.error) {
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
    case ArrivalReading::Kind::NewKeys:
        Release(requestId);
        timeOutTimer_->setEnabled(false);
        if (std::exchange(newKeysAsked_, true)) {
            End(NewKeysAskedAgain{});
            return;
        }
        Report(NewKeysAsked{});
        KeyExchange();
        return;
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

void SourceQuery::Ignore(Request& request, IgnoredDatagram kind, const UdpArrival& arrival) {
    const unsigned bit = 1u << static_cast<unsigned>(kind);
    if (request.ignoredKinds & bit)
        return;
    request.ignoredKinds |= bit;
    Report(DatagramIgnored{kind, arrival.sender, arrival.bytes.size()});
}

void SourceQuery::StartNts() {
    if (!services_.tls || !services_.siv) {
        End(NtsUnavailable{});
        return;
    }
    if (ntsKeys_ && !ntsKeys_->cookies.empty())
        SendNts();
    else
        KeyExchange();
}

void SourceQuery::KeyExchange() {
    ntsKeys_.reset();
    wait_ = {SyncStep::NameLookup, address_->host, {}, address_->port, Transport::Tcp};
    services_.resolver.resolve(
        address_->host,
        Guarded<std::vector<std::string>>([](SourceQuery& self, std::vector<std::string> found) {
            self.ExchangeKeys(std::move(found));
        }));
}

void SourceQuery::ExchangeKeys(std::vector<std::string> addresses) {
    if (addresses.empty()) {
        End(NameNotFound{address_->host, true});
        return;
    }
    wait_ = {SyncStep::KeyExchange, address_->host, {}, address_->port, Transport::Tcp};
    TlsExchangeRequest request = keyExchangeRequest(*address_, std::move(addresses),
                                                    options_.millisecondsLeft() + kExchangeGraceMs);
    request.ignoreCertificateDates = options_.ignoreCertificateDates;
    services_.tls->exchange(
        std::move(request),
        Guarded<TlsExchangeResult>(
            [](SourceQuery& self, TlsExchangeResult result) { self.OnKeyExchange(result); }));
}

void SourceQuery::OnKeyExchange(const TlsExchangeResult& result) {
    auto reading = readKeyExchange(result);
    if (const auto* failed = std::get_if<KeyExchangeFailed>(&reading)) {
        End(*failed);
        return;
    }
    ntsKeys_ = std::make_unique<NtsKeys>(std::move(std::get<NtsKeys>(reading)));
    Report(KeysExchanged{address_->host});
    SendNts();
}

void SourceQuery::SendNts() {
    const std::uint16_t port = ntsKeys_->ntpPort;
    if (!ntsKeys_->ntpAddress.empty()) {
        SendTo(UdpEndpoint{ntsKeys_->ntpAddress, port});
        return;
    }
    const std::string host = ntsKeys_->ntpHost;
    wait_ = {SyncStep::NameLookup, host, {}, port, Transport::Udp};
    SockHelper(services_.resolver)
        .HostAddress(FullyQualified(host),
                     Guarded<std::string>([port, host](SourceQuery& self, std::string address) {
                         if (address.empty()) {
                             self.End(NameNotFound{host, true});
                             return;
                         }
                         self.ntsKeys_->ntpAddress = address;
                         self.SendTo(UdpEndpoint{std::move(address), port});
                     }));
}

std::vector<std::uint8_t> SourceQuery::BuildPacket(Request& request) {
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

void SourceQuery::Measure(const SyncSource& source, const SntpPacket& header, double roundTripMs,
                          std::int64_t receivedAt) {
    auto verdict =
        measureReply(header, roundTripMs, receivedAt, readClock(services_.clock), options_.formula);
    if (const auto* refused = std::get_if<ReplyRefused>(&verdict)) {
        End(*refused);
        return;
    }
    const SourceMeasurement measurement{source, std::get<ReplyMeasurement>(verdict)};
    Report(ReplyMeasured{measurement});
    End(Answered{measurement, std::nullopt});
}

void SourceQuery::TimeOutTick() {
    for (const auto& request : requests_) {
        auto tag = UnpackSocketTag(request->tag);
        --tag->secondsLeft;
        request->tag = PackSocketTag(*tag);
        if (tag->secondsLeft <= 0) {
            const UdpEndpoint server = request->source.address;
            End(TimedOut{{SyncStep::Ntp, "", server, server.port, Transport::Udp},
                         TimeLimit::Reply,
                         kTimeOutSeconds,
                         nts()});
            return;
        }
    }
}

std::vector<std::string> SourceQuery::SocketTags() const {
    std::vector<std::string> tags;
    for (const auto& request : requests_)
        tags.push_back(request->tag);
    return tags;
}

SourceQuery::Request* SourceQuery::Find(int requestId) {
    for (auto& request : requests_)
        if (request->id == requestId)
            return request.get();
    return nullptr;
}

void SourceQuery::Release(int requestId) {
    std::erase_if(requests_, [requestId](const auto& request) { return request->id == requestId; });
}

} // namespace korvane
