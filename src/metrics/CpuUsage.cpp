/*
 * Query returns the last good figure, 0 before any, whenever the statistic is not started or a
 * read fails.
 */
#include "metrics/CpuUsage.h"

namespace korvane {

void clsCPUUsage::Initialize() {
    started_ = statistic_.start();
}

std::int32_t clsCPUUsage::Query() {
    if (started_)
        if (const auto value = statistic_.read())
            lastValue_ = *value;
    return static_cast<std::int32_t>(lastValue_);
}

void clsCPUUsage::Terminate() {
    started_ = false;
    statistic_.stop();
}

} // namespace korvane
