/*
 * Each public getter refreshes the cached status from the source and returns one of its fields as
 * a double. A caller asking for two figures therefore triggers two reads and may get figures from
 * different moments.
 */
#include "metrics/CMemState.h"

namespace korvane {

// Linux has no narrower reading to fall back to.
void CMemState::refresh() {
    // A failed read leaves status_ as it was, so the last good figures are returned.
    if (const auto status = source_.read())
        status_ = *status;
}

template <typename Field> double CMemState::answer(Field MemoryStatus::*field) {
    refresh();
    return static_cast<double>(status_.*field);
}

double CMemState::TotalPhysical() {
    return answer(&MemoryStatus::totalPhysical);
}
double CMemState::AvailPhysical() {
    return answer(&MemoryStatus::availPhysical);
}
double CMemState::TotalPageFile() {
    return answer(&MemoryStatus::totalPageFile);
}
double CMemState::AvailPageFile() {
    return answer(&MemoryStatus::availPageFile);
}
double CMemState::TotalVirtual() {
    return answer(&MemoryStatus::totalVirtual);
}
double CMemState::AvailVirtual() {
    return answer(&MemoryStatus::availVirtual);
}
std::int32_t CMemState::MemoryLoad() {
    // The load goes through the double answer and is truncated back to an integer.
    return static_cast<std::int32_t>(answer(&MemoryStatus::memoryLoad));
}

} // namespace korvane
