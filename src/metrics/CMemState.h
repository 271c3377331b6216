#pragma once
// Memory sizes in bytes, refreshed before every answer. Answers come from the 64-bit
// reading; once that fails the object answers from the 32-bit reading for good.

#include "platform/MemoryStatus.h"

namespace korvane {

class CMemState {
public:
    explicit CMemState(MemoryStatusSource& source) : source_(source) {}

    double TotalPhysical();
    double AvailPhysical();
    double TotalPageFile();
    double AvailPageFile();
    double TotalVirtual();
    double AvailVirtual();
    std::int32_t MemoryLoad();

    bool in32BitMode() const { return mode32_; }

private:
    void refresh();
    template <typename Field>
    double answer(Field MemoryStatus::*wide, std::uint32_t MemoryStatus32::*narrow);

    MemoryStatusSource& source_;
    MemoryStatus status_;
    MemoryStatus32 status32_;
    bool mode32_ = false;
};

} // namespace korvane
