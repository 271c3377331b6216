#pragma once
// Memory sizes in bytes, refreshed before every answer. A failed reading keeps the
// figures of the last good one, and the next answer reads again.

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

private:
    void refresh();
    template <typename Field> double answer(Field MemoryStatus::*field);

    MemoryStatusSource& source_;
    MemoryStatus status_;
};

} // namespace korvane
