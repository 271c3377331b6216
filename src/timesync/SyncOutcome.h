#pragma once
// What a synchronisation attempt reports, as values: the steps on its way and how it
// ended, each with what it is about (the server, the step, the port, the measurement).
// The engine decides and words nothing; the window and the console word these for their
// users (timesync/SyncLogText) and keep the measurement (timesync/SyncRecord).

#include "platform/Clock.h"
#include "platform/ClockSetter.h"
#include "platform/UdpNetwork.h"
#include "timesync/SntpCodec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace korvane {

// The steps of an attempt, by which its NTS errors are named.
enum class SyncStep { NameLookup, Connection, Tls, Certificate, KeyExchange, Ntp, Authentication };

enum class Transport { Udp, Tcp };

// What the attempt was waiting for.
struct SyncWait {
    SyncStep step = SyncStep::NameLookup; // NameLookup, KeyExchange or Ntp
    std::string host;                     // looked up, or exchanging keys with
    UdpEndpoint server;                   // whose reply was awaited (Ntp)
    // The port the attempt needs to reach.
    std::uint16_t port = 0;
    Transport transport = Transport::Udp;
};

// A server asked, as the user chose it, and the address its reply comes from.
struct SyncSource {
    std::string server; // as written, "nts://" included
    int position = -1;  // its record in the directory; -1 outside it
    UdpEndpoint address;
    bool nts = false;
};

// One reply's time against the computer's clock.
struct ReplyMeasurement {
    int stratum = 0;
    int leapIndicator = 0;
    double rootDelaySeconds = 0;
    double rootDispersionSeconds = 0;
    double roundTripMs = 0;    // over the four timestamps: without the server's own time
    double offsetSeconds = 0;  // the server's time minus the computer's, at the arrival
    ClockTarget serverTime;    // exact, at the arrival: what the clock is set to
    SYSTEMTIME serverClock{};  // the same to the millisecond
    SYSTEMTIME computerTime{}; // the computer's clock when the reply was read
};

struct SourceMeasurement {
    SyncSource source;
    ReplyMeasurement reply;
};

// --- How the attempt ended: one of these ends each attempt that was not stopped. ---

// The server answered; `clock` is empty when the run only measures.
struct Answered {
    SourceMeasurement measurement;
    std::optional<ClockSetResult> clock;
};
// A reply whose time must not be used.
struct ReplyRefused {
    double roundTripMs = 0;
    SntpReply reply;
    SntpFault fault = SntpFault::NoTime;
};
enum class TimeLimit {
    Reply, // a request's own wait for its reply
    Run,   // the whole attempt, name lookups and key exchange included
};
struct TimedOut {
    SyncWait wait;
    TimeLimit limit = TimeLimit::Reply;
    int seconds = 0;
    bool nts = false;
    int retryDelaySeconds = 0;
};
struct NotSent {
    UdpEndpoint server;
    SocketError error;
    bool nts = false;
    int retryDelaySeconds = 0;
};
struct ReceiveFailed {
    UdpEndpoint server;
    SocketError error;
    bool nts = false;
};
struct NameNotFound {
    std::string name; // the server as written, or over NTS the host looked up
    bool nts = false;
    // Over NTS: the port the host was looked up for, and when to try again.
    std::uint16_t port = 0;
    Transport transport = Transport::Tcp;
    int retryDelaySeconds = 0;
};
struct KeyExchangeFailed {
    SyncStep step = SyncStep::KeyExchange; // Connection, Tls, Certificate or KeyExchange
    std::string problem;                   // one phrase
    // The certificate failed on its dates: not yet, or no longer, valid.
    bool certificateDates = false;
    std::string host{}; // the key-exchange server and its port
    std::uint16_t port = 0;
    int retryDelaySeconds = 0; // Connection: when to try again
};
// An "nts://" server where the program has no TLS or cipher.
struct NtsUnavailable {};
// A second NTS NAK in one attempt.
struct NewKeysAskedAgain {};

// A server not asked, for what it answered before: DENY or RSTR until the user chooses
// it again, RATE until its own wait has passed.
struct NotAsked {
    std::string server;
    std::string kissCode;
    int secondsLeft = 0; // RATE: until it may be asked again
};

// What a run that asked several servers learnt: the group that agrees and the servers
// left out of it, each with its measurement, by offset.
struct Agreement {
    std::size_t asked = 0;
    std::size_t answered = 0; // answers whose time may be used
    std::size_t required = 2; // the least the agreeing group may hold
    std::vector<SourceMeasurement> agreeing;
    std::vector<SourceMeasurement> disagreeing;
    double offsetSeconds = 0; // the agreeing group's median
    double spreadSeconds = 0; // its largest offset minus its smallest
    // The computer's clock was too far behind for the certificates: they were checked
    // without their dates.
    bool certificateDatesIgnored = false;
};
// A strict majority agrees; `clock` is empty when the run only measures.
struct Agreed {
    Agreement agreement;
    std::optional<ClockSetResult> clock;
};
// Nothing was set: no majority agrees, or too few servers answered.
struct NotAgreed {
    Agreement agreement;
    bool tooFewAnswers = false;
};

using SyncOutcome =
    std::variant<Answered, ReplyRefused, TimedOut, NotSent, ReceiveFailed, NameNotFound,
                 KeyExchangeFailed, NtsUnavailable, NewKeysAskedAgain, NotAsked, Agreed, NotAgreed>;

// --- On the way: the attempt goes on after each of these. ---

struct Connecting {
    std::string server; // as written
};
struct KeysExchanged {
    std::string host;
};
// The server's NTS NAK for the request: one new key exchange follows.
struct NewKeysAsked {};
// A request goes out now.
struct Asking {
    SyncSource source;
};
enum class IgnoredDatagram { FromStranger, WrongSize, Stale, Unauthenticated };
// A datagram that is not the reply; each kind is reported once per request.
struct DatagramIgnored {
    IgnoredDatagram kind = IgnoredDatagram::Stale;
    UdpEndpoint sender;
    std::size_t size = 0;
};
struct ReplyAuthenticated {};
// A sound reply; setting the clock follows when the run sets it.
struct ReplyMeasured {
    SourceMeasurement measurement;
};

// In a run that asks several servers: how one of them ended (Answered without the clock,
// or why it gave no time).
struct SourceEnded {
    std::string server;
    SyncOutcome outcome;
};
// Every NTS server's certificate failed on its dates while the computer's clock reads
// earlier than this program was built: the servers are asked once more, their
// certificates checked without the dates, and more of them must agree.
struct CertificateDatesSetAside {
    std::size_t required = 3;
};

using SyncProgress =
    std::variant<Connecting, KeysExchanged, NewKeysAsked, Asking, DatagramIgnored,
                 ReplyAuthenticated, ReplyMeasured, SourceEnded, CertificateDatesSetAside>;

// Why an attempt could not reach its server.
enum class RetryCause {
    Unreachable,  // no answer in time, or no way to send
    NoConnection, // the NTS key-exchange server refused the connection or never took it
    NameLookup,   // over NTS, no address was found for the host
    Certificate,  // the NTS server's certificate was refused: waiting will not mend it
};

// After an attempt that could not reach its server: the cause, the server and the port
// it needed, and when to try again (0: not by itself). Nothing after any other end.
struct RetryAdvice {
    std::uint16_t port = 0;
    Transport transport = Transport::Udp;
    int retryDelaySeconds = 0;
    RetryCause cause = RetryCause::Unreachable;
    std::string host{}; // named in the advice of every cause but Unreachable
};
std::optional<RetryAdvice> retryAdvice(const SyncOutcome& outcome);

// The server answered (or enough servers agreed) and the clock is as the run wants it:
// measured only, set, or kept by the computer's own time service.
bool answered(const SyncOutcome& outcome);
// The clock was set, or found kept by the computer's own time service.
bool synchronised(const SyncOutcome& outcome);

} // namespace korvane
