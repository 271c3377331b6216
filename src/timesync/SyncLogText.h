#pragma once
// The lines a synchronisation's log shows for the steps and ends of an attempt, the same
// in the window and on the console, trailing blanks removed. The advice after an attempt
// that could not reach its server is each one's own.

#include "platform/Clock.h"
#include "timesync/SyncOutcome.h"

#include <string>
#include <vector>

namespace korvane {

std::vector<std::string> syncLogLines(const SyncProgress& progress);
std::vector<std::string> syncLogLines(const SyncOutcome& outcome);

// "UDP port 123": what an attempt that could not reach its server needed, for the advice.
std::string portText(const RetryAdvice& advice);
// What failed and what to check, for every cause but Unreachable (whose advice is each
// user's own): the server, its port and, for a certificate, `today` and the trust store.
std::vector<std::string> retryCauseLines(const RetryAdvice& advice, DateValue today);

// "2022-01-01 00:00:00.600": the general date text with the milliseconds.
std::string FormatSystemTime(const SYSTEMTIME& time);
// "Response received in: 1,234 msecs (1.234 secs)"
std::string responseLine(double roundTripMs);
// "+.250 secs", "-1.500 secs"
std::string differenceText(double seconds);

} // namespace korvane
