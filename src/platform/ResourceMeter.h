#pragma once
// Free share of the system, GDI and user heaps that some older desktops report.

#include <optional>

namespace korvane {

enum class ResourceHeap { System = 0, Gdi = 1, User = 2 };

class ResourceMeter {
public:
    virtual ~ResourceMeter() = default;
    // Per cent free, or empty where the system has no such heaps.
    virtual std::optional<int> level(ResourceHeap heap) = 0;
};

} // namespace korvane
