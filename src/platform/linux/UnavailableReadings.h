#pragma once
// A reading that Linux has no source for: the resource heaps of old desktops. It
// answers "unavailable", which its users handle like a system that lacks them.

#include "platform/ResourceMeter.h"

namespace korvane {

class LinuxResourceMeter : public ResourceMeter {
public:
    std::optional<int> level(ResourceHeap) override { return std::nullopt; }
};

} // namespace korvane
