#include "metrics/SystemSnapshot.h"

namespace korvane {

void refreshSnapshot(SystemSnapshot& snapshot, MemoryStatusSource& memory,
                     PowerStatusSource& power) {
    if (const auto status = memory.read())
        snapshot.memory = *status;
    snapshot.power = power.read();
}

} // namespace korvane
