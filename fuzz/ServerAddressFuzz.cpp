// A server typed by a user or given with --server: "host", "host:port", "[v6]:port".
#include "timesync/ServerAddress.h"

#include "FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = korvane::fuzz::asText(data, size);
    const auto reading = korvane::readServerAddress(text);
    // An address is read, or the reader says what is wrong with it.
    if (!reading.address && reading.problem.empty())
        std::abort();
    return 0;
}
