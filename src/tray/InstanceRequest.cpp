#include "tray/InstanceRequest.h"

namespace korvane {

namespace {
constexpr std::string_view kToggleMonitor = "toggle-monitor";
constexpr std::string_view kShowOptions = "show-options";
} // namespace

std::string requestLine(InstanceRequest request) {
    return std::string(request == InstanceRequest::ToggleMonitor ? kToggleMonitor : kShowOptions);
}

std::optional<InstanceRequest> parseRequestLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line == kToggleMonitor)
        return InstanceRequest::ToggleMonitor;
    if (line == kShowOptions)
        return InstanceRequest::ShowOptions;
    return std::nullopt;
}

} // namespace korvane
