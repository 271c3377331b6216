#pragma once
// The CPU package temperature from /sys/class/hwmon (coretemp "Package id 0", k10temp
// "Tctl" or "Tdie", zenpower, cpu_thermal), else the hottest zone of
// /sys/class/thermal. The sensor is chosen once; its input file stays open.

#include "platform/TemperatureSensor.h"
#include "platform/linux/KernelFile.h"

#include <filesystem>
#include <memory>

namespace korvane {

class LinuxTemperatureSensor : public TemperatureSensor {
public:
    // `root` is the folder that holds sys/ ("/" on a live system).
    explicit LinuxTemperatureSensor(std::filesystem::path root);
    ~LinuxTemperatureSensor() override;
    bool present() override;
    std::optional<TemperatureReading> read() override;

private:
    struct Chosen;
    std::filesystem::path root_;
    std::unique_ptr<Chosen> chosen_;
    bool looked_ = false;
};

} // namespace korvane
