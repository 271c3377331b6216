#include "metrics/CMemState.h"

namespace korvane {

void CMemState::refresh() {
    if (!mode32_) {
        if (const auto status = source_.read()) {
            status_ = *status;
            return;
        }
        mode32_ = true;
    }
    status32_ = source_.read32().value_or(MemoryStatus32{});
}

template <typename Field>
double CMemState::answer(Field MemoryStatus::*wide, std::uint32_t MemoryStatus32::*narrow) {
    refresh();
    return mode32_ ? static_cast<double>(status32_.*narrow) : static_cast<double>(status_.*wide);
}

double CMemState::TotalPhysical() {
    return answer(&MemoryStatus::totalPhysical, &MemoryStatus32::totalPhysical);
}
double CMemState::AvailPhysical() {
    return answer(&MemoryStatus::availPhysical, &MemoryStatus32::availPhysical);
}
double CMemState::TotalPageFile() {
    return answer(&MemoryStatus::totalPageFile, &MemoryStatus32::totalPageFile);
}
double CMemState::AvailPageFile() {
    return answer(&MemoryStatus::availPageFile, &MemoryStatus32::availPageFile);
}
double CMemState::TotalVirtual() {
    return answer(&MemoryStatus::totalVirtual, &MemoryStatus32::totalVirtual);
}
double CMemState::AvailVirtual() {
    return answer(&MemoryStatus::availVirtual, &MemoryStatus32::availVirtual);
}
std::int32_t CMemState::MemoryLoad() {
    return static_cast<std::int32_t>(
        answer(&MemoryStatus::memoryLoad, &MemoryStatus32::memoryLoad));
}

} // namespace korvane
