#pragma once
// Power status from /sys/class/power_supply. The AC line is on when any mains or USB
// supply is online. System batteries (not a mouse's or a headset's) combine by their
// energy, so two batteries read as one pack; a battery that reports only charge is
// weighed by its design voltage.

#include "platform/PowerStatus.h"

#include <filesystem>

namespace korvane {

class LinuxPowerStatus : public PowerStatusSource {
public:
    // `root` is the folder that holds sys/ ("/" on a live system).
    explicit LinuxPowerStatus(std::filesystem::path root);
    SystemPowerStatus read() override;

private:
    std::filesystem::path supplies_;
};

} // namespace korvane
