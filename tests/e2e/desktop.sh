# Shared by the desktop end-to-end scripts: a private X display with a tray host, a
# fresh configuration folder and screenshots. Source it with the path of korvane and
# the screenshot folder, then call start_desktop. Everything started is stopped on exit.

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
artifacts=${2:-/tmp/korvane-e2e}
mkdir -p "$artifacts"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME/Korvane" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# An X11 session with no desktop bus: Qt then docks through the XEmbed tray and the
# hotkey is a key grab.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY XDG_SESSION_TYPE
export QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1

# A failure leaves a screenshot of the screen as it was.
fail() {
    echo "FAIL: $*" >&2
    shot "failure"
    exit 1
}

shot() { import -display "$DISPLAY" -window root "$artifacts/$1.png" 2>/dev/null || true; }

start_desktop() {
    start_display
    start_tray
}

start_display() {
    # The server picks a free display number itself and writes it to fd 3.
    # -noreset: a server that resets when its last client goes refuses the next one for a
    # moment, and the checks below connect and go.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for 10 test -s "$work/display" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(head -n 1 "$work/display")
    wait_for 10 xdotool getdisplaygeometry || fail "Xvfb did not answer"
}

start_tray() {
    # A tray host that cannot reach a display just started may exit at once: try again.
    local attempt
    for attempt in 1 2 3; do
        trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true \
            --transparent false --tint 0x808080 >"$work/trayer.log" 2>&1 &
        pids+=($!)
        wait_for 10 xdotool search --class trayer && return 0
        kill "${pids[-1]}" 2>/dev/null
    done
    fail "trayer did not start: $(cat "$work/trayer.log")"
}

# openbox frames the windows (title bars, _NET_FRAME_EXTENTS); xcompmgr applies their
# opacity. Both are optional for the scripts that call them.
start_window_manager() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
        fail "openbox did not start: $(cat "$work/openbox.log")"
}

start_compositor() {
    xcompmgr >"$work/xcompmgr.log" 2>&1 &
    pids+=($!)
    xdotool getdisplaygeometry >/dev/null
    kill -0 "${pids[-1]}" 2>/dev/null || fail "xcompmgr did not start: $(cat "$work/xcompmgr.log")"
}

write_settings() { # key=value lines into the Settings section
    { echo "[Settings]"; printf '%s\n' "$@"; } >"$XDG_CONFIG_HOME/Korvane/Korvane.ini"
}

setting() { # the stored value of a key
    sed -n "s/^$1=//p" "$XDG_CONFIG_HOME/Korvane/Korvane.ini"
}

# The docked tray icon: the korvane window that trayer embedded (small, inside the tray).
icon_window() {
    local id
    for id in $(xdotool search --class korvane 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        if [ "$WIDTH" -le 64 ] && [ "$HEIGHT" -le 64 ] && [ "$Y" -gt 700 ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# The pointer comes to the icon from elsewhere, as a hand brings it: one left resting on
# the icon since the last menu closed does not always bring the next click to the icon
# (its tool tip may be up by then).
click_icon() { # button
    local id
    id=$(icon_window) || fail "no tray icon"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove 10 10 sleep 0.2 mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click "$1"
}

window_named() { xdotool search --onlyvisible --name "$1" | head -n 1 | grep .; }

menu_open() { [ "$(xdotool search --onlyvisible --class korvane 2>/dev/null | wc -l)" -gt 1 ]; }

# Right-clicks the icon and waits for the menu.
open_menu() {
    wait_for 5 bash -c "$(declare -f menu_open); ! menu_open" || fail "a menu is still open"
    click_icon 3
    wait_for 5 menu_open || fail "the menu did not open"
}
