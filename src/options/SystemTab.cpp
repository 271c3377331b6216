/*
 * Fills the system page's rows in stages: load builds seven fixed rows with the memory and
 * root-disk values left blank, fillSizes writes those blanks in place, and setDriveSizeRows
 * appends one row per further drive. Each stage hands the whole list to the view again. fillSizes
 * indexes rows 4 to 6, so load must run first.
 */
#include "options/SystemTab.h"

#include "metrics/ProcessorDescription.h"
#include "options/SystemPageText.h"

namespace korvane {

namespace {

constexpr int kDriveRows = 7; // the first further drive's

} // namespace

void SystemTab::load() {
    SystemReadings& system = context_.system;
    const Point screen = view_.screenPixels();
    rows_ = {
        {"Processor type:", processorText(processorDescription(system.platformValues))},
        {"Number of processors:", std::to_string(system.processorCount)},
        {"Screen resolution:", screenText(screen.x, screen.y)},
        {"System version:", systemText(system.version)},
        {"Physical memory:", ""},
        {"Virtual memory:", ""},
        {"C: drive disk size:", ""},
    };
    view_.setSystemRows(rows_);
}

void SystemTab::setDriveSizeRows(bool inBytes) {
    // Cutting back to the fixed rows drops the drive rows of an earlier call, so a second call
    // replaces them instead of adding more.
    rows_.resize(kDriveRows);
    for (const FixedDrive& drive : drives_) {
        const auto size = context_.system.disks.read(drive.mountPoint);
        std::string value;
        // A drive whose size cannot be read still gets its row, with an empty value.
        if (size)
            value =
                inBytes ? bytesText(size->total) : gigabytesText(static_cast<double>(size->total));
        rows_.push_back({driveSizeCaption(drive.letter), value});
    }
    view_.setSystemRows(rows_);
}

void SystemTab::fillSizes() {
    if (CMemState* memory = context_.shared.memState.get()) {
        rows_[4].value = megabytesText(memory->TotalPhysical());
        rows_[5].value = megabytesText(memory->TotalVirtual());
    }
    if (const auto root = context_.system.disks.read("/"))
        rows_[6].value = gigabytesText(static_cast<double>(root->total));
    view_.setSystemRows(rows_);
}

} // namespace korvane
