/*
 * Renders a RegistryValue as text according to its kind.
 */
#include "platform/PlatformValues.h"

namespace korvane {

std::string RegistryValue::asText() const {
    switch (kind) {
    case Kind::Error:
        return "Error!";
    case Kind::Text:
        return text;
    case Kind::Number:
        return std::to_string(number);
    case Kind::Empty:
        // Empty, and any kind not listed in the switch, yields an empty string.
        break;
    }
    return {};
}

} // namespace korvane
