/*
 * Converts between request values and their fixed text lines through one table, so both directions
 * always agree. Parsing drops trailing CR and LF, then needs an exact, case-sensitive match.
 */
#include "tray/InstanceRequest.h"

namespace korvane {

namespace {
struct RequestName {
    InstanceRequest request;
    std::string_view line;
};
constexpr RequestName kRequests[] = {
    {InstanceRequest::ToggleMonitor, "toggle-monitor"},
    {InstanceRequest::ShowOptions, "show-options"},
    {InstanceRequest::ShowMenu, "show-menu"},
};
} // namespace

std::string requestLine(InstanceRequest request) {
    for (const RequestName& name : kRequests)
        if (name.request == request)
            return std::string(name.line);
    // An unknown value gives an empty line, which parsing never accepts.
    return {};
}

std::optional<InstanceRequest> parseRequestLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    for (const RequestName& name : kRequests)
        if (name.line == line)
            return name.request;
    return std::nullopt;
}

} // namespace korvane
