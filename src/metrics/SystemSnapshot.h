#pragma once
// The memory-and-power snapshot each consumer refreshes at the start of its refresh.
// Memory sizes are kept in 64 bits: the classic 32-bit record overflows above 4 GiB.

#include "platform/MemoryStatus.h"
#include "platform/PowerStatus.h"

namespace korvane {

struct SystemSnapshot {
    MemoryStatus memory;
    SystemPowerStatus power;
};

// A memory reading that fails leaves the previous memory figures in place.
void refreshSnapshot(SystemSnapshot& snapshot, MemoryStatusSource& memory,
                     PowerStatusSource& power);

} // namespace korvane
