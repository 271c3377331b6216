// Zone descriptions from outside: the TZ variable's rule string and a TZif file.
#include "platform/linux/PosixTimeZone.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = korvane::fuzz::asText(data, size);
    (void)korvane::parsePosixTimeZone(text);
    const auto file = korvane::fuzz::scratchFolder() / "zone";
    korvane::fuzz::writeFile(file, text);
    if (const auto rule = korvane::readTzifRule(file))
        (void)korvane::parsePosixTimeZone(*rule);
    return 0;
}
