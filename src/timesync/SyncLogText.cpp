/*
 * Turns the steps and ends of a synchronisation attempt, held as variant values, into log lines.
 * syncLogLines passes the value to std::visit, which picks the words overload for whichever
 * SyncProgress or SyncOutcome alternative it holds, so each alternative needs an overload here for
 * the code to compile. The overloads share helpers for endpoints, step names, signed seconds and
 * lists, and every result goes through withoutTrailingBlanks last. sourceEndText fits one server's
 * whole end onto a single line for a run that asks several servers, and it reuses the words
 * overloads to do so. The exported helpers word the retry advice and format times, round trips and
 * clock differences.
 */
#include "timesync/SyncLogText.h"

#include "core/DateValue.h"
#include "core/NumberFormat.h"

#include <cstdio>

namespace korvane {

namespace {

using Lines = std::vector<std::string>;

// An address that contains a colon is taken as IPv6 and put in brackets, so that its own colons
// stay apart from the colon before the port.
std::string endpointText(const UdpEndpoint& endpoint) {
    const bool v6 = endpoint.address.find(':') != std::string::npos;
    return (v6 ? "[" + endpoint.address + "]" : endpoint.address) + ":" +
           std::to_string(endpoint.port);
}

std::string errorLine(const SocketError& error) {
    return "Error: " + error.description + " (" + std::to_string(error.number) + ")";
}

// These names fill the parentheses of ntsError. A value outside the enumeration gives an empty
// name.
std::string stepName(SyncStep step) {
    switch (step) {
    case SyncStep::NameLookup:
        return "name lookup";
    case SyncStep::Connection:
        return "connection";
    case SyncStep::Tls:
        return "TLS";
    case SyncStep::Certificate:
        return "certificate";
    case SyncStep::KeyExchange:
        return "key exchange";
    case SyncStep::Ntp:
        return "NTP";
    case SyncStep::Authentication:
        return "authentication";
    }
    return {};
}

std::string ntsError(SyncStep step, const std::string& problem) {
    return "NTS error (" + stepName(step) + "): " + problem;
}

// "looking up HOST", as the end of "... time ran out (15 seconds) while ".
std::string doing(const SyncWait& wait) {
    // Only a name lookup or a key exchange names the host. Every other step, in practice Ntp,
    // names the endpoint whose reply was awaited.
    switch (wait.step) {
    case SyncStep::NameLookup:
        return "looking up " + wait.host;
    case SyncStep::KeyExchange:
        return "exchanging keys with " + wait.host;
    default:
        return "waiting for the reply from " + endpointText(wait.server);
    }
}

std::string faultLine(SntpFault fault, const SntpReply& reply) {
    switch (fault) {
    case SntpFault::NotServerMode:
        return "Invalid reply - mode " + std::to_string(reply.mode) + " is not a server reply";
    case SntpFault::UnsupportedVersion:
        return "Invalid reply - unsupported protocol version " + std::to_string(reply.version);
    case SntpFault::KissOfDeath:
        // The kiss code is shown as the reply's reference identifier, taken as text.
        return "Server refused the request - kiss code " + reply.referenceId;
    case SntpFault::Unsynchronised:
        return "Server's clock is not synchronized (leap indicator 3)";
    case SntpFault::BadStratum:
        return "Invalid reply - stratum " + std::to_string(reply.stratum);
    case SntpFault::NoTime:
        return "Server returned invalid time (0)";
    }
    return {};
}

Lines words(const Connecting& connecting) {
    return {"Connecting to:  " + connecting.server};
}
Lines words(const KeysExchanged& done) {
    return {"Key exchange with " + done.host + " done (AES-SIV-CMAC-256)"};
}
Lines words(const NewKeysAsked&) {
    return {"The server asked for a new NTS key exchange"};
}
// A request going out adds no line, and the empty list reaches the log as nothing.
Lines words(const Asking&) {
    return {};
}
Lines words(const DatagramIgnored& ignored) {
    switch (ignored.kind) {
    case IgnoredDatagram::FromStranger:
        return {"Ignored a reply from " + endpointText(ignored.sender) +
                ", which is not the server"};
    case IgnoredDatagram::WrongSize:
        return {"Invalid reply - expected " + std::to_string(kSntpPacketSize) +
                " bytes, Received " + std::to_string(ignored.size) + " bytes"};
    case IgnoredDatagram::Stale:
        return {"Ignored a reply that does not answer the request sent"};
    case IgnoredDatagram::Unauthenticated:
        return {"Ignored a reply that does not authenticate"};
    }
    return {};
}
Lines words(const ReplyAuthenticated&) {
    return {"Reply authenticated with NTS"};
}
Lines words(const ReplyMeasured& measured) {
    const ReplyMeasurement& reply = measured.measurement.reply;
    return {responseLine(reply.roundTripMs),
            "Computer's current date/time: " + FormatSystemTime(reply.computerTime),
            "Server's current date/time: " + FormatSystemTime(reply.serverClock)};
}

// The difference set, or measured only, and what became of the clock.
Lines clockLines(double offsetSeconds, const std::optional<ClockSetResult>& clock) {
    const std::string difference = differenceText(offsetSeconds);
    const std::string adjustment = "Difference/adjustment to computer's clock: " + difference;
    // A run that only measures says so, or the adjustment reads as done.
    if (!clock)
        return {adjustment, "The clock was not changed (measuring only)."};
    if (clock->outcome == ClockSetResult::Outcome::Set)
        return {adjustment};
    // When the clock was not set, the outcome's line comes first. The difference is then worded
    // without "adjustment", since nothing was adjusted.
    const std::string result =
        clock->outcome == ClockSetResult::Outcome::KeptBySystem
            ? "The computer's own time service keeps the clock, so it was left unchanged."
            : "ERROR:  The computer's clock could not be set: " + clock->reason;
    return {result, "Difference to computer's clock: " + difference};
}

Lines words(const Answered& answer) {
    Lines lines;
    // Over NTS the server is authentic, but nothing tells whether its time is right.
    if (answer.measurement.source.nts)
        lines.push_back("One server was asked, so its time was not checked against others.");
    const Lines clock = clockLines(answer.measurement.reply.offsetSeconds, answer.clock);
    lines.insert(lines.end(), clock.begin(), clock.end());
    return lines;
}
Lines words(const ReplyRefused& refused) {
    return {responseLine(refused.roundTripMs), faultLine(refused.fault, refused.reply)};
}
Lines words(const TimedOut& timedOut) {
    const std::string seconds = std::to_string(timedOut.seconds);
    // A time-out of the whole run is always worded. Over NTS it becomes an NTS error of the step
    // that was waiting.
    if (timedOut.limit == TimeLimit::Run) {
        const std::string limit = "(" + seconds + " seconds) while " + doing(timedOut.wait);
        return {timedOut.nts ? ntsError(timedOut.wait.step, "time ran out " + limit)
                             : "Time ran out " + limit};
    }
    // A plain request's own reply time-out adds no line here. sourceEndText words that case
    // itself, because this empty list would leave a server's line blank.
    if (!timedOut.nts)
        return {};
    return {ntsError(SyncStep::Ntp, "no reply from " + endpointText(timedOut.wait.server) +
                                        " within " + seconds + " seconds")};
}
Lines words(const NotSent& notSent) {
    return {notSent.nts
                ? ntsError(SyncStep::Ntp, "the request to " + endpointText(notSent.server) +
                                              " could not be sent: " + notSent.error.description)
                : errorLine(notSent.error)};
}
Lines words(const ReceiveFailed& failed) {
    return {failed.nts ? ntsError(SyncStep::Ntp, "the request to " + endpointText(failed.server) +
                                                     " failed: " + failed.error.description)
                       : errorLine(failed.error)};
}
Lines words(const NameNotFound& notFound) {
    return {notFound.nts ? ntsError(SyncStep::NameLookup, "no address found for " + notFound.name)
                         : "Could not resolve host name: " + notFound.name};
}
Lines words(const KeyExchangeFailed& failed) {
    return {ntsError(failed.step, failed.problem)};
}
Lines words(const NtsUnavailable&) {
    return {ntsError(SyncStep::Tls, "not available in this program")};
}
Lines words(const NewKeysAskedAgain&) {
    return {ntsError(SyncStep::Authentication, "the server asked for a new key exchange again")};
}

std::string notAskedReason(const NotAsked& notAsked) {
    // A wait of zero or less marks a refusal that lasts until the server is chosen again. A
    // positive wait counts down the seconds until it may be asked.
    if (notAsked.secondsLeft <= 0)
        return "it refused earlier (kiss code " + notAsked.kissCode +
               "); choose it again to ask it";
    return "it asked to be asked less often (kiss code " + notAsked.kissCode +
           "); it is asked again in " + std::to_string(notAsked.secondsLeft) + " seconds";
}
Lines words(const NotAsked& notAsked) {
    return {notAsked.server + " is not asked: " + notAskedReason(notAsked)};
}

// "+3600.02 s"
std::string secondsText(double seconds, std::string_view decimals) {
    // decimals is the fractional part of the pattern, so "00" gives two places. For example,
    // 3600.0213 gives "+3600.02 s". The plus is added only when the formatted text does not
    // already start with a minus.
    const std::string text = formatNumber(seconds, "0." + std::string(decimals)) + " s";
    return text.front() == '-' ? text : "+" + text;
}

// "a", "a and b", "a, b and c"
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    // The separator is empty before the first item, " and " before the last item and ", " before
    // any other. An empty list gives an empty string.
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

// "3 of 4 servers agree within 4 ms; ntp.example (+3600.02 s) is left out."
std::string agreementLine(const Agreement& agreement) {
    // The spread is written in whole milliseconds, so 0.0042 s gives "4 ms". Each server left out
    // follows with its offset to two places, and "is" or "are" matches how many were left out.
    std::string line = std::to_string(agreement.agreeing.size()) + " of " +
                       std::to_string(agreement.answered) + " servers agree within " +
                       formatNumber(agreement.spreadSeconds * 1000, "0") + " ms";
    std::vector<std::string> leftOut;
    for (const SourceMeasurement& each : agreement.disagreeing)
        leftOut.push_back(each.source.server + " (" + secondsText(each.reply.offsetSeconds, "00") +
                          ")");
    if (!leftOut.empty())
        line += "; " + listed(leftOut) + (leftOut.size() == 1 ? " is" : " are") + " left out";
    return line + ".";
}

Lines words(const Agreed& agreed) {
    Lines lines{agreementLine(agreed.agreement)};
    const Lines clock = clockLines(agreed.agreement.offsetSeconds, agreed.clock);
    lines.insert(lines.end(), clock.begin(), clock.end());
    return lines;
}
Lines words(const NotAgreed& notAgreed) {
    const Agreement& agreement = notAgreed.agreement;
    const std::string notSet = "The servers do not agree; the clock was not changed.";
    // Plain disagreement is one line. With too few answers the counts come first, but when nobody
    // answered a single line replaces both.
    if (!notAgreed.tooFewAnswers)
        return {notSet};
    if (agreement.answered == 0)
        return {"No server answered; the clock was not changed."};
    return {"Only " + std::to_string(agreement.answered) + " of " +
                std::to_string(agreement.asked) + " servers answered; at least " +
                std::to_string(agreement.required) + " must agree.",
            notSet};
}

// "+0.0021 s, delay 12 ms", or why the server gave no time, on a server's one line.
std::string sourceEndText(const SyncOutcome& outcome) {
    // Answers, NotAsked and time-outs are worded here because their words overloads give several
    // lines, another phrasing, or none. Any other end falls back to the last line its overload
    // gives, such as the fault line of a ReplyRefused rather than its response line.
    if (const auto* answer = std::get_if<Answered>(&outcome))
        return secondsText(answer->measurement.reply.offsetSeconds, "0000") + ", delay " +
               formatNumber(answer->measurement.reply.roundTripMs, "0") + " ms";
    if (const auto* notAsked = std::get_if<NotAsked>(&outcome))
        return "not asked: " + notAskedReason(*notAsked);
    const auto* timedOut = std::get_if<TimedOut>(&outcome);
    // A reply time-out has no words of its own over plain SNTP, so both limits are phrased here
    // without the NTS prefix.
    if (timedOut && timedOut->limit == TimeLimit::Reply)
        return "no reply within " + std::to_string(timedOut->seconds) + " seconds";
    if (timedOut)
        return "time ran out (" + std::to_string(timedOut->seconds) + " seconds) while " +
               doing(timedOut->wait);
    const Lines lines = std::visit([](const auto& end) { return words(end); }, outcome);
    // An end that gives no lines leaves just "  server:" once the trailing blank is removed.
    return lines.empty() ? std::string() : lines.back();
}
Lines words(const SourceEnded& ended) {
    return {"  " + ended.server + ": " + sourceEndText(ended.outcome)};
}
Lines words(const CertificateDatesSetAside& setAside) {
    return {"The computer's clock reads earlier than this program was made, and every NTS "
            "server's certificate failed only on its dates.",
            "Asking once more with the certificates' dates unchecked; " +
                std::to_string(setAside.required) + " servers must agree."};
}

Lines withoutTrailingBlanks(Lines lines) {
    // find_last_not_of returns npos for an empty line or a line of blanks, and npos + 1 wraps to
    // 0, so such a line is emptied.
    for (std::string& line : lines)
        line.erase(line.find_last_not_of(' ') + 1);
    return lines;
}

} // namespace

std::vector<std::string> syncLogLines(const SyncProgress& progress) {
    // Each alternative of SyncProgress must have a words overload for this visit to compile.
    return withoutTrailingBlanks(
        std::visit([](const auto& step) { return words(step); }, progress));
}

std::vector<std::string> syncLogLines(const SyncOutcome& outcome) {
    return withoutTrailingBlanks(std::visit([](const auto& end) { return words(end); }, outcome));
}

std::string portText(const RetryAdvice& advice) {
    // Any transport other than Tcp reads as UDP.
    return std::string(advice.transport == Transport::Tcp ? "TCP" : "UDP") + " port " +
           std::to_string(advice.port);
}

std::vector<std::string> retryCauseLines(const RetryAdvice& advice, DateValue today) {
    // The server is named with its port, as in "host (TCP port N)".
    const std::string where = advice.host + " (" + portText(advice) + ")";
    switch (advice.cause) {
    // Unreachable breaks out to the empty list, as does any value outside the enumeration.
    case RetryCause::Unreachable:
        break;
    case RetryCause::NoConnection:
        return {"ERROR:  " + where + " did not take the connection.",
                "First, make sure you're connected to the Internet, and that the",
                "   server's name and port are right.",
                "If you're using a firewall, make sure it lets the program reach",
                "   " + portText(advice) + "."};
    case RetryCause::NameLookup:
        return {"ERROR:  No address was found for " + where + ".",
                "First, make sure you're connected to the Internet, and that the",
                "   server's name is spelt right."};
    case RetryCause::Certificate:
        // The computer's date appears here because a certificate can be refused for its dates when
        // the clock is wrong.
        return {"ERROR:  The certificate of " + where + " was not accepted.",
                "Make sure the computer's date is right (it reads " +
                    generalDateText(datePart(today)) + "), and that",
                "   the certificate is signed by an authority in the system's trust",
                "   store (/etc/ssl/certs, or the file SSL_CERT_FILE names)."};
    }
    return {};
}

std::string FormatSystemTime(const SYSTEMTIME& time) {
    // The milliseconds are zeroed before the general text is made, so the text shows whole
    // seconds. The milliseconds are then inserted once, right after the two digits of the seconds.
    SYSTEMTIME wholeSeconds = time;
    wholeSeconds.wMilliseconds = 0;
    std::string text = generalDateText(fromSystemTime(wholeSeconds));
    // The general text leaves out a midnight time; the milliseconds need it.
    if (text.find(':') == std::string::npos)
        text += " 00:00:00";
    char seconds[3];
    // wSecond % 100 keeps the seconds to two digits, which fit the three-byte buffer with its
    // terminator. The last occurrence of those digits in the text is taken to be the seconds.
    std::snprintf(seconds, sizeof seconds, "%02u", static_cast<unsigned>(time.wSecond % 100));
    const auto at = text.rfind(seconds);
    // If no match is found, or the match is at the very start, the text is returned without
    // milliseconds.
    if (at == std::string::npos || at < 1)
        return text;
    char milliseconds[5];
    // Five bytes hold the point, three digits and the terminator. For 12:34:56 and 600 ms, "56" is
    // found and ".600" goes in after it, giving "12:34:56.600".
    std::snprintf(milliseconds, sizeof milliseconds, ".%03u",
                  static_cast<unsigned>(time.wMilliseconds % 1000));
    return text.insert(at + 2, milliseconds);
}

std::string responseLine(double roundTripMs) {
    // The same round trip is shown in two units: grouped whole milliseconds, then seconds to three
    // places.
    return "Response received in: " + formatNumber(roundTripMs, "#,##0") + " msecs (" +
           formatNumber(roundTripMs / 1000, "0.000") + " secs)";
}

std::string differenceText(double seconds) {
    // The integer part uses only '#' placeholders, so a difference under one second has no leading
    // zero. A plus is inserted unless the text starts with a minus, and an empty text gets one
    // too.
    std::string text = formatNumber(seconds, "#,###.000");
    if (text.empty() || text.front() != '-')
        text.insert(0, "+");
    return text + " secs";
}

} // namespace korvane
