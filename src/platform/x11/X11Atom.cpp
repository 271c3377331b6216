/*
 * Interns an atom by name and frees the reply through a unique_ptr; with only_if_exists set to 0
 * the server creates a missing atom, and a failed request yields 0.
 */
#include "platform/x11/X11Atom.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace korvane {

std::uint32_t internX11Atom(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : 0;
}

} // namespace korvane
