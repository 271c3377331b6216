#pragma once
// Requests another korvane command sends to the running tray program, one line each
// over its local socket, so that a key bound in the desktop's own shortcut settings can
// do what the global hotkey does where no key can be grabbed (Wayland), and open the
// tray menu where the tray gives no keyboard access to it.

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

enum class InstanceRequest { ToggleMonitor, ShowOptions, ShowMenu };

// The request's line, without its line break.
std::string requestLine(InstanceRequest request);
std::optional<InstanceRequest> parseRequestLine(std::string_view line);

// The running program's answer to a request it carried out.
inline constexpr std::string_view kRequestDone = "ok";

} // namespace korvane
