// What a user types or pastes into a numeric field, shown through a picture pattern
// that also comes from the input (text, NUL, pattern).
#include "options/NumberPicture.h"

#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvane;
    const auto parts = fuzz::splitParts(fuzz::asText(data, size), 2);
    const std::string_view typed = parts[0];
    const std::string_view pattern = parts.size() > 1 ? parts[1] : "#,##0.00";
    for (const bool positiveOnly : {false, true}) {
        const SanitisedNumber number = sanitiseNumber(typed, positiveOnly);
        (void)formatPicture(number, pattern, positiveOnly);
    }
    (void)leadingNumber(typed);
    (void)maxTypedLength(pattern);
    return 0;
}
