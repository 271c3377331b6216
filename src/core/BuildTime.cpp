/*
 * Returns KORVANE_BUILD_TIME, a value fixed when this file is compiled.
 */
#include "core/BuildTime.h"

namespace korvane {

std::int64_t buildTimeUnixSeconds() {
    return KORVANE_BUILD_TIME;
}

} // namespace korvane
