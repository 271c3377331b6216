#!/usr/bin/env bash
# The monitor window under a window manager and a compositor: it opens at start-up with
# the configured rows, turns translucent while the pointer is away and opaque when it
# comes back over the title bar, shows a balloon after the pointer rests on a bar,
# stays open when Escape closes the tray menu, closes on Escape storing its place, and
# opens again from the tray menu at that place.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v openbox >/dev/null && command -v xcompmgr >/dev/null || exit 77
start_desktop
start_window_manager
start_compositor

write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=1" \
    "ShowCPU=1" "ShowPhysMem=1" "ShowVirtMem=1" "ShowCDrive=1" "TransparentLevel=50"
"$korvane" >"$work/korvane.log" 2>&1 &
pids+=($!)
wait_for 15 icon_window || fail "the icon did not dock"

monitor_window() { window_named "^ Korvane$"; }
# X, Y, WIDTH, HEIGHT of a window's client area on the screen.
client_geometry() {
    xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {print "X=" $2+0}
        /Absolute upper-left Y/ {print "Y=" $2+0} /Width/ {print "WIDTH=" $2+0}
        /Height/ {print "HEIGHT=" $2+0}'
}
wait_for 10 monitor_window || fail "the monitor window did not open at start-up"
monitor=$(monitor_window)
# Client area: 4020 twips less the side frames wide, four rows high (15 twips a pixel).
eval "$(client_geometry "$monitor")"
frame=($(xprop -id "$monitor" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}'))
[ "$WIDTH" -eq $((268 - frame[0] - frame[1])) ] || fail "width $WIDTH with frame ${frame[*]}"
[ "$HEIGHT" -eq $(((135 + 3 * 270 + 420) / 15 - frame[3])) ] || fail "height $HEIGHT"
[ $((Y + HEIGHT + frame[3])) -eq 768 ] || fail "not at the bottom of the work area: y $Y"
client_x=$X client_y=$Y

opacity() { xprop -id "$monitor" _NET_WM_WINDOW_OPACITY | awk '{print $3}'; }
# 50 % of 255 is 127.5, taken to the even 128: 0x80808080.
wait_for 5 bash -c "[ \"\$(xprop -id $monitor _NET_WM_WINDOW_OPACITY | awk '{print \$3}')\" = 2155905152 ]" ||
    fail "not translucent with the pointer away: $(opacity)"
shot monitor-translucent

# The title bar is part of the window: the pointer coming back over it makes it opaque.
opaque() { local value; value=$(opacity); [ -z "$value" ] || [ "$value" = 4294967295 ]; }
xdotool mousemove $((client_x + 40)) $((client_y - frame[2] / 2))
wait_for 5 opaque || fail "not opaque with the pointer on the title bar: $(opacity)"
xdotool mousemove 600 300
wait_for 5 bash -c "[ \"\$(xprop -id $monitor _NET_WM_WINDOW_OPACITY | awk '{print \$3}')\" = 2155905152 ]" ||
    fail "not translucent again with the pointer away: $(opacity)"

# Resting on the physical memory bar (row 1): a balloon about it after a second.
xdotool mousemove $((client_x + 2070 / 15 + 20)) $((client_y + (120 + 270) / 15 + 8))
wait_for 5 opaque || fail "not opaque with the pointer inside: $(opacity)"
xdotool mousemove_relative 2 0
wait_for 5 window_named "^Physical Memory$" || fail "no balloon on the bar"
shot monitor-balloon
xdotool mousemove 600 300
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Physical Memory$'" ||
    fail "the balloon stayed after the pointer left"

# Escape that closes the tray menu stays with the menu, even with the window active.
shown_windows() { xdotool search --onlyvisible --class korvane 2>/dev/null | wc -l; }
xdotool windowactivate --sync "$monitor"
before=$(shown_windows)
click_icon 3
wait_for 5 bash -c "[ \$(xdotool search --onlyvisible --class korvane | wc -l) -gt $before ]" ||
    fail "the menu did not open"
xdotool key Escape
wait_for 5 bash -c "[ \$(xdotool search --onlyvisible --class korvane | wc -l) -lt $((before + 1)) ]" ||
    fail "Escape did not close the menu"
sleep 0.5
monitor_window >/dev/null || fail "Escape on the tray menu closed the monitor window"

# Escape closes it and stores its place, frame included.
xdotool windowmove "$monitor" 300 200 # the client area
wait_for 5 bash -c "xwininfo -id $monitor | grep -q 'upper-left Y: *2[0-9][0-9]$'" ||
    fail "the window did not move"
xdotool windowactivate --sync "$monitor" key Escape
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^ Korvane$'" || fail "Escape did not close it"
left=$(setting MainLeft) top=$(setting MainTop)
[ "$left" = $(((300 - frame[0]) * 15)) ] && [ "$top" = $(((200 - frame[2]) * 15)) ] ||
    fail "place stored as $left, $top"

# The menu's first entry opens it again at the stored place.
open_menu
xdotool key Down Return
wait_for 10 monitor_window || fail "the menu did not open the window"
monitor=$(monitor_window)
sleep 0.5
eval "$(client_geometry "$monitor")"
[ "$X" -eq 300 ] && [ "$Y" -eq 200 ] || fail "opened at $X, $Y instead of the stored place"
shot monitor-from-menu

# Ending the program with the window open stores its place and ends cleanly.
xdotool windowmove "$monitor" 400 100
wait_for 5 bash -c "xwininfo -id $monitor | grep -q 'upper-left X: *400$'" || fail "no move"
kill -TERM "${pids[-1]}"
wait_for 10 bash -c "! kill -0 ${pids[-1]}" || fail "SIGTERM did not end the program"
wait "${pids[-1]}"
status=$?
[ $status -eq 0 ] || fail "exit status $status with the window open"
[ "$(setting MainLeft)" = $(((400 - frame[0]) * 15)) ] || fail "place not stored at the end"
echo "monitor: ok (screenshots in $artifacts)"
