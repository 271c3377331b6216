// A key-exchange server's answer: the record reader and the completeness check take any
// bytes.
#include "timesync/NtsKeRecords.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)korvane::keResponseComplete(bytes);
    const korvane::KeReading reading = korvane::readKeResponse(bytes);
    if (reading.offer && reading.offer->cookies.empty())
        __builtin_trap(); // an offer always has a cookie
    return 0;
}
