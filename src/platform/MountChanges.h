#pragma once
// Filesystems being mounted or unmounted: how drives appear and disappear.

#include "platform/DescriptorWatcher.h"

#include <functional>
#include <memory>

namespace korvane {

class MountChanges {
public:
    virtual ~MountChanges() = default;
    // Calls `changed` from the event loop after each change of the mounted filesystems,
    // as long as the returned watch lives; null when changes cannot be watched.
    virtual std::unique_ptr<Watch> watch(std::function<void()> changed) = 0;
};

} // namespace korvane
