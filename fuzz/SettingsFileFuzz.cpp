// The settings file as a person may have edited it: whatever parses, written back and
// parsed again, reads the same.
#include "platform/linux/IniSettingsFile.h"

#include "FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using korvane::IniSettingsFile;
    const auto contents = IniSettingsFile::parse(korvane::fuzz::asText(data, size));
    if (!contents)
        return 0;
    const std::string written = IniSettingsFile::serialize(*contents);
    const auto again = IniSettingsFile::parse(written);
    if (!again || IniSettingsFile::serialize(*again) != written)
        std::abort();
    return 0;
}
