#!/usr/bin/env bash
# A desktop without a tray: Korvane says so once, opens the monitor window as an ordinary
# window whose context menu is the tray menu, and docks its icon when a tray appears,
# the window turning back into a tool window; when that tray goes, the window stands in
# again.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v openbox >/dev/null || exit 77
start_display
start_window_manager

write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=0" \
    "ShowCPU=1" "ShowPhysMem=1"
"$korvane" >"$work/korvane.log" 2>&1 &
korvane_pid=$!
pids+=($korvane_pid)
monitor_window() { window_named "^ Korvane$"; }
wait_for 20 monitor_window || fail "no window opened without a tray: $(cat "$work/korvane.log")"
monitor=$(monitor_window)
window_type() { xprop -id "$monitor" _NET_WM_WINDOW_TYPE; }
grep -q _NET_WM_WINDOW_TYPE_NORMAL <<<"$(window_type)" ||
    fail "the stand-in window is no ordinary window: $(window_type)"
[ "$(grep -c '^korvane: warning: the desktop shows no system tray' "$work/korvane.log")" = 1 ] ||
    fail "the missing tray was not said once: $(cat "$work/korvane.log")"
shot no-tray-window

# Its context menu is the tray menu.
# The window may still move into place once its frame is known: click where it is now.
right_click_window() {
    menu_open && return 0
    eval "$(xdotool getwindowgeometry --shell "$monitor")"
    xdotool mousemove $((X + 40)) $((Y + 20)) click 3
    wait_for 2 menu_open
}
wait_for 10 right_click_window || fail "no context menu on the stand-in window"
shot no-tray-menu
# Closed by a click beside it (Escape's release would reach the window and close it).
xdotool mousemove 700 200 click 1
wait_for 5 bash -c "$(declare -f menu_open); ! menu_open" || fail "the menu did not close"

# A tray appears: the icon docks and the window is a tool window again.
start_tray
tray_pid=${pids[-1]}
wait_for 20 icon_window || fail "the icon did not dock when the tray appeared"
# New window flags give the window a new X window.
is_tool_window() {
    monitor=$(monitor_window) && grep -q _NET_WM_WINDOW_TYPE_UTILITY <<<"$(window_type)"
}
wait_for 15 is_tool_window || fail "the window stayed an ordinary window: $(window_type)"
shot no-tray-docked

# The tray goes away: the window stands in for the icon again.
kill "$tray_pid"
is_ordinary_window() {
    monitor=$(monitor_window) && grep -q _NET_WM_WINDOW_TYPE_NORMAL <<<"$(window_type)"
}
wait_for 15 is_ordinary_window || fail "nothing stood in for the vanished tray: $(window_type)"
shot no-tray-vanished

kill -TERM "$korvane_pid"
wait "$korvane_pid"
[ $? = 0 ] || fail "korvane did not end cleanly"
echo "no tray: ok"
