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

// The readings a consumer shows; one it does not show is not read, which spares a
// refresh the files behind it.
struct SnapshotParts {
    bool memory = true;
    bool power = true;
};

// A memory reading that fails, or one not wanted, leaves the previous memory figures in
// place; so does a power reading not wanted.
void refreshSnapshot(SystemSnapshot& snapshot, MemoryStatusSource& memory, PowerStatusSource& power,
                     SnapshotParts parts = {});

} // namespace korvane
