#pragma once
// Readings that Linux has no source for: a ready-made CPU usage statistic and the
// resource heaps of old desktops. They answer "unavailable", which their users handle
// like a system that lacks them.

#include "platform/CpuStatistic.h"
#include "platform/ResourceMeter.h"

namespace korvane {

class LinuxCpuStatistic : public CpuStatistic {
public:
    bool start() override { return false; }
    std::optional<std::uint32_t> read() override { return std::nullopt; }
    void stop() override {}
};

class LinuxResourceMeter : public ResourceMeter {
public:
    std::optional<int> level(ResourceHeap) override { return std::nullopt; }
};

} // namespace korvane
