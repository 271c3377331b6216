#pragma once
// How many processes run and how many threads they have together.

#include <cstdint>
#include <optional>

namespace korvane {

struct ProcessCounts {
    std::int32_t processes = 0;
    std::int32_t threads = 0;
};

class ProcessTable {
public:
    virtual ~ProcessTable() = default;
    virtual std::optional<ProcessCounts> count() = 0;
};

} // namespace korvane
