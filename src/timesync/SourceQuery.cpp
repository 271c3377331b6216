/*
 * Carries one server's query from name to measured reply. start either resolves the name for plain
 * NTP or, for an NTS server, first runs a TLS key exchange. sendTo then builds and sends one UDP
 * request and restarts the one-second timer, and onArrival reads each datagram and ignores it,
 * runs one new key exchange, or measures it. Every asynchronous callback is wrapped by Guarded and
 * keyed to start_, which stop bumps, so work from an earlier start is dropped. ntsKeys_ survives
 * stop, so a later start with cookies left skips the key exchange.
 */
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

// Each tick takes one second off every waiting request's count, which starts at kTimeOutSeconds,
// so a reply has five ticks to arrive.
constexpr int kTickMs = 1000;
constexpr int kTimeOutSeconds = 5;
// The exchange's thread gives up a little after the attempt, which has ended by then.
constexpr int kExchangeGraceMs = 1000;

} // namespace

// One sent datagram; arrivals find it by id, and destroying it closes its socket.
struct SourceQuery::Request {
    int id = 0;
    // Holds the time-out countdown as packed text, which timeOutTick rewrites and socketTags hands
    // out.
    std::string tag;
    std::unique_ptr<UdpSocket> socket;
    SyncSource source;
    std::uint64_t nonce = 0;
    std::int64_t sentAt = 0;   // monotonic nanoseconds
    unsigned ignoredKinds = 0; // a flood of stray replies reports one of each kind
    std::vector<std::uint8_t> uniqueId;
};

// The callback holds only a weak_ptr to lifetime_, which dies with the query, plus the start_
// value at wrap time, so it runs work only while the query exists and no stop or start has
// happened since.
template <typename Arg>
std::function<void(Arg)>
SourceQuery::Guarded(std::function<void(SourceQuery&, std::type_identity_t<Arg>)> work) {
    return [alive = std::weak_ptr<int>(lifetime_), start = start_, self = this,
            work = std::move(work)](Arg arg) {
        // expired() is tested first so that self is never dereferenced after the query is
        // destroyed.
        if (alive.expired() || self->start_ != start)
            return;
        work(*self, std::move(arg));
    };
}

// address_ is empty when the server text does not parse, and start then ends with NameNotFound
// without any lookup.
SourceQuery::SourceQuery(SyncEngineServices services, RequestFlags runFlags, std::string server,
                         int position)
    : services_(std::move(services)), runFlags_(runFlags), server_(std::move(server)),
      position_(position), address_(parseServerAddress(server_)),
      timeOutTimer_(services_.scheduler.createTimer()) {
    timeOutTimer_->setInterval(kTickMs);
    timeOutTimer_->onTick([this] { timeOutTick(); });
}

SourceQuery::~SourceQuery() = default;

// stop runs first so the previous start's callbacks are dropped; clearing newKeysAsked_ allows one
// new key exchange per start.
void SourceQuery::start(Options options, Events events) {
    stop();
    options_ = std::move(options);
    events_ = std::move(events);
    running_ = true;
    newKeysAsked_ = false;
    report(Connecting{server_});
    if (!address_) {
        end(NameNotFound{server_, false});
        return;
    }
    if (address_->nts) {
        startNts();
        return;
    }
    // Copied into the lookup callback because onResolved needs the port together with the resolved
    // address.
    const std::uint16_t port = address_->port;
    wait_ = {SyncStep::NameLookup, address_->host, {}, port, Transport::Udp};
    SockHelper(services_.resolver)
        .HostAddress(address_->host,
                     Guarded<std::string>([port](SourceQuery& self, std::string hostAddress) {
                         self.onResolved(port, hostAddress);
                     }));
}

// Destroys the pending requests and their sockets; ntsKeys_ and events_ are kept, and ended is not
// told.
void SourceQuery::stop() {
    timeOutTimer_->setEnabled(false);
    requests_.clear();
    running_ = false;
    ++start_; // the lookup, exchange or reply still on its way is dropped
}

void SourceQuery::report(const SyncProgress& progress) {
    events_.progress(progress);
}

// Stopping comes before the listener is told, so nothing more from this start reaches the
// listener, even if the listener starts the query again.
void SourceQuery::end(const SyncOutcome& outcome) {
    stop();
    events_.ended(outcome);
}

void SourceQuery::onResolved(std::uint16_t port, const std::string& hostAddress) {
    // An empty address is how the lookup reports failure.
    if (hostAddress.empty()) {
        end(NameNotFound{server_, false});
        return;
    }
    sendTo(UdpEndpoint{hostAddress, port});
}

// The request is kept only if connect and send both succeed; otherwise it is destroyed and the
// query ends with NotSent.
void SourceQuery::sendTo(const UdpEndpoint& server) {
    auto request = std::make_unique<Request>();
    request->id = nextRequestId_++;
    request->source = {server_, position_, server, nts()};
    request->nonce = services_.nonce();
    // Packs the five-second countdown, the run flags and the directory position into the request's
    // tag.
    request->tag = PackSocketTag({kTimeOutSeconds, runFlags_, position_});
    report(Asking{request->source});
    wait_ = {SyncStep::Ntp, "", server, server.port, Transport::Udp};
    // Built before the socket is opened; for NTS this also consumes a cookie and fills
    // request->uniqueId, which the reply check needs later.
    const std::vector<std::uint8_t> packet = buildPacket(*request);
    SocketError error;
    request->socket = services_.network.connect(
        server, Guarded<UdpArrival>([id = request->id](SourceQuery& self, UdpArrival arrival) {
            self.onArrival(id, arrival);
        }),
        error);
    // Stamped right after connect, before send; roundTripMs is receivedAt minus this, both in
    // monotonic nanoseconds.
    request->sentAt = services_.clock.monotonicNanoseconds();
    if (!request->socket || !request->socket->send(packet, error)) {
        end(NotSent{server, error, nts()});
        return;
    }
    requests_.push_back(std::move(request));
    // Restarted so that every request gets five whole ticks.
    timeOutTimer_->setEnabled(false);
    timeOutTimer_->setEnabled(true);
}

// Converts the nanosecond gap to milliseconds; for example, 23,400,000 ns gives 23.4 ms.
void SourceQuery::onArrival(int requestId, const UdpArrival& arrival) {
    Request* request = find(requestId);
    if (!request)
        return;
    const double roundTripMs = static_cast<double>(arrival.receivedAt - request->sentAt) / 1e6;
    const SyncSource source = request->source;
    if (arrival.error) {
        end(ReceiveFailed{source.address, *arrival.error, source.nts});
        return;
    }
    AwaitedReply awaited;
    awaited.server = source.address;
    awaited.nonce = request->nonce;
    // For NTS, readArrival receives the cipher, the request's unique id and the server key, so
    // that it can authenticate the reply.
    if (source.nts) {
        awaited.cipher = services_.siv;
        awaited.uniqueId = request->uniqueId;
        awaited.serverKey = ntsKeys_->serverKey;
    }
    ArrivalReading reading = readArrival(awaited, arrival);
    switch (reading.kind) {
    case ArrivalReading::Kind::Ignored:
        // Only a reply to the request ends the wait.
        ignore(*request, reading.ignored, arrival);
        return;
    // The server wants fresh keys: the request is finished and its timer is stopped, and
    // std::exchange both tests and sets the flag, so the second such answer in one start ends the
    // query.
    case ArrivalReading::Kind::NewKeys:
        release(requestId);
        timeOutTimer_->setEnabled(false);
        if (std::exchange(newKeysAsked_, true)) {
            end(NewKeysAskedAgain{});
            return;
        }
        report(NewKeysAsked{});
        keyExchange();
        return;
    case ArrivalReading::Kind::Reply:
        break;
    }
    release(requestId);
    if (source.nts) {
        // The reply's cookies refill the stock only up to kMaxNtsCookies; any beyond that are
        // dropped.
        for (auto& cookie : reading.cookies)
            if (ntsKeys_->cookies.size() < kMaxNtsCookies)
                ntsKeys_->cookies.push_back(std::move(cookie));
        report(ReplyAuthenticated{});
    }
    measure(source, reading.header, roundTripMs, arrival.receivedAt);
}

// Keeps one bit per kind, so only the first datagram of each kind is reported for a request.
void SourceQuery::ignore(Request& request, IgnoredDatagram kind, const UdpArrival& arrival) {
    const unsigned bit = 1u << static_cast<unsigned>(kind);
    if (request.ignoredKinds & bit)
        return;
    request.ignoredKinds |= bit;
    report(DatagramIgnored{kind, arrival.sender, arrival.bytes.size()});
}

// NTS needs both the TLS service and the SIV cipher.
void SourceQuery::startNts() {
    if (!services_.tls || !services_.siv) {
        end(NtsUnavailable{});
        return;
    }
    // Keys kept from an earlier start are reused while at least one cookie remains.
    if (ntsKeys_ && !ntsKeys_->cookies.empty())
        sendNts();
    else
        keyExchange();
}

// The old keys are dropped first, so no cookie from them is sent once a new exchange has begun.
void SourceQuery::keyExchange() {
    ntsKeys_.reset();
    wait_ = {SyncStep::NameLookup, address_->host, {}, address_->port, Transport::Tcp};
    services_.resolver.resolve(
        address_->host,
        Guarded<std::vector<std::string>>([](SourceQuery& self, std::vector<std::string> found) {
            self.exchangeKeys(std::move(found));
        }));
}

// No address means the lookup of the key-exchange host failed.
void SourceQuery::exchangeKeys(std::vector<std::string> addresses) {
    if (addresses.empty()) {
        end(NameNotFound{address_->host, true, address_->port, Transport::Tcp});
        return;
    }
    wait_ = {SyncStep::KeyExchange, address_->host, {}, address_->port, Transport::Tcp};
    // The exchange gets whatever the attempt has left plus a one-second grace; with 7,400 ms left
    // it gets 8,400 ms.
    TlsExchangeRequest request = keyExchangeRequest(*address_, std::move(addresses),
                                                    options_.millisecondsLeft() + kExchangeGraceMs);
    request.ignoreCertificateDates = options_.ignoreCertificateDates;
    services_.tls->exchange(
        std::move(request),
        Guarded<TlsExchangeResult>(
            [](SourceQuery& self, TlsExchangeResult result) { self.onKeyExchange(result); }));
}

// readKeyExchange yields either KeyExchangeFailed, which is given this server's host and port
// before the query ends, or the new keys.
void SourceQuery::onKeyExchange(const TlsExchangeResult& result) {
    auto reading = readKeyExchange(result);
    if (auto* failed = std::get_if<KeyExchangeFailed>(&reading)) {
        failed->host = address_->host;
        failed->port = address_->port;
        end(*failed);
        return;
    }
    ntsKeys_ = std::make_unique<NtsKeys>(std::move(std::get<NtsKeys>(reading)));
    report(KeysExchanged{address_->host});
    sendNts();
}

// When the exchange named an NTP address it is used directly; otherwise the named host is resolved
// and its address is stored in the keys, so later requests skip the lookup.
void SourceQuery::sendNts() {
    const std::uint16_t port = ntsKeys_->ntpPort;
    if (!ntsKeys_->ntpAddress.empty()) {
        sendTo(UdpEndpoint{ntsKeys_->ntpAddress, port});
        return;
    }
    const std::string host = ntsKeys_->ntpHost;
    wait_ = {SyncStep::NameLookup, host, {}, port, Transport::Udp};
    SockHelper(services_.resolver)
        .HostAddress(fullyQualified(host),
                     Guarded<std::string>([port, host](SourceQuery& self, std::string address) {
                         if (address.empty()) {
                             self.end(NameNotFound{host, true, port, Transport::Udp});
                             return;
                         }
                         self.ntsKeys_->ntpAddress = address;
                         self.sendTo(UdpEndpoint{std::move(address), port});
                     }));
}

// Plain NTP sends the bare SNTP packet with the nonce; NTS adds a unique id, a cookie,
// placeholders and the encrypted part.
std::vector<std::uint8_t> SourceQuery::buildPacket(Request& request) {
    if (!request.source.nts) {
        const SntpPacket packet = buildSntpRequest(request.nonce);
        return {packet.begin(), packet.end()};
    }
    // Fills the buffer eight bytes per nonce() call, taking each value's bytes lowest first.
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
    // Asks for the spent stock back: with a maximum of 8 and 3 cookies left after the pop, 8 - 1 -
    // 3 = 4 placeholders are sent, and max() keeps the count at 0 or more.
    const int placeholders = std::max(0, static_cast<int>(kMaxNtsCookies) - 1 -
                                             static_cast<int>(ntsKeys_->cookies.size()));
    return buildNtsRequest(request.nonce,
                           {request.uniqueId, cookie, placeholders, ntsKeys_->clientKey, nonce},
                           *services_.siv);
}

// measureReply checks the reply against the clock reading and the chosen formula; a refusal ends
// the query with that reason, and a success ends it with Answered and no clock-setting result.
void SourceQuery::measure(const SyncSource& source, const SntpPacket& header, double roundTripMs,
                          std::int64_t receivedAt) {
    auto verdict =
        measureReply(header, roundTripMs, receivedAt, readClock(services_.clock), options_.formula);
    if (const auto* refused = std::get_if<ReplyRefused>(&verdict)) {
        end(*refused);
        return;
    }
    const SourceMeasurement measurement{source, std::get<ReplyMeasurement>(verdict)};
    report(ReplyMeasured{measurement});
    end(Answered{measurement, std::nullopt});
}

// The count lives only in the tag text, so each tick unpacks it, takes off one second and packs it
// again; a request tagged 5 times out on the fifth tick.
void SourceQuery::timeOutTick() {
    for (const auto& request : requests_) {
        auto tag = UnpackSocketTag(request->tag);
        --tag->secondsLeft;
        request->tag = PackSocketTag(*tag);
        if (tag->secondsLeft <= 0) {
            const UdpEndpoint server = request->source.address;
            end(TimedOut{{SyncStep::Ntp, "", server, server.port, Transport::Udp},
                         TimeLimit::Reply,
                         kTimeOutSeconds,
                         nts()});
            // end clears requests_, so the loop must not go on after it.
            return;
        }
    }
}

std::vector<std::string> SourceQuery::socketTags() const {
    std::vector<std::string> tags;
    for (const auto& request : requests_)
        tags.push_back(request->tag);
    return tags;
}

// Ids are unique because nextRequestId_ only grows and is never reset by start.
SourceQuery::Request* SourceQuery::find(int requestId) {
    for (auto& request : requests_)
        if (request->id == requestId)
            return request.get();
    return nullptr;
}

// Erasing destroys the request and closes its socket; a later arrival for that id is ignored.
void SourceQuery::release(int requestId) {
    std::erase_if(requests_, [requestId](const auto& request) { return request->id == requestId; });
}

} // namespace korvane
