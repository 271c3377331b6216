#pragma once
// An X11 atom by name, interned on the given connection; 0 when the server gives none.

#include <cstdint>

struct xcb_connection_t;

namespace korvane {

std::uint32_t internX11Atom(xcb_connection_t* connection, const char* name);

} // namespace korvane
