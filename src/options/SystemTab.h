#pragma once
// The options dialog's read-only "System" tab: processor, screen, system version, the
// sizes of memory and of the root filesystem, and a size row per further drive.

#include "items/FixedDrives.h"
#include "options/OptionsContext.h"
#include "options/OptionsView.h"

#include <vector>

namespace korvane {

class SystemTab {
public:
    // `drives` are the dialog's further drives.
    SystemTab(OptionsView& view, const OptionsContext& context,
              const std::vector<FixedDrive>& drives)
        : view_(view), context_(context), drives_(drives) {}

    void load();
    void fillSizes();
    // In gigabytes when the dialog opens, in bytes after the drives changed.
    void setDriveSizeRows(bool inBytes);

private:
    OptionsView& view_;
    const OptionsContext& context_;
    const std::vector<FixedDrive>& drives_;
    std::vector<SystemRow> rows_;
};

} // namespace korvane
