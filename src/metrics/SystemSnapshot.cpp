/*
 * Refreshes in place only the parts of the snapshot that are wanted, so the source of a part not
 * wanted is never read.
 */
#include "metrics/SystemSnapshot.h"

namespace korvane {

void refreshSnapshot(SystemSnapshot& snapshot, MemoryStatusSource& memory, PowerStatusSource& power,
                     SnapshotParts parts) {
    if (parts.memory)
        if (const auto status = memory.read())
            snapshot.memory = *status;
    if (parts.power)
        snapshot.power = power.read();
}

} // namespace korvane
