#!/usr/bin/env bash
# Drives coming and going under the monitor window: two drives mounted in a private
# mount namespace (tmpfs under a /dev name counts as a fixed drive); the pointer rests
# on the last drive row's bar and that drive is unmounted within the balloon's delay.
# The row goes, no balloon opens for it, and the program runs on.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v unshare >/dev/null && unshare -rm true 2>/dev/null || exit 77
start_desktop

mkdir -p "$work/d" "$work/e"
cat >"$XDG_CONFIG_HOME/Korvane/Korvane.ini" <<INI
[Settings]
Defined=Yes
ShowSplash=0
VersionCheck=False
ShowStatsAtStartup=1
ShowCPU=1
ShowDDrive=1
ShowEDrive=1
[Drives]
D=/dev/korvane-d $work/d
E=/dev/korvane-e $work/e
INI
# The namespace's shell mounts both, then unmounts E when told (or after a minute).
unshare -rm sh -c '
    mount -t tmpfs -o size=4m /dev/korvane-d "$1" && mount -t tmpfs -o size=4m /dev/korvane-e "$2" || exit 1
    (i=0; while [ ! -e "$3" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done; umount "$2") &
    exec "$4"' sh "$work/d" "$work/e" "$work/unmount-e" "$korvane" >"$work/korvane.log" 2>&1 &
korvane_pid=$!
pids+=($korvane_pid)
wait_for 15 icon_window || fail "the icon did not dock: $(cat "$work/korvane.log")"

monitor_window() { window_named "^ Korvane$"; }
wait_for 10 monitor_window || fail "the monitor window did not open"
monitor=$(monitor_window)
# X, Y, WIDTH, HEIGHT of the client area on the screen.
client_geometry() {
    xwininfo -id "$monitor" | awk -F: '/Absolute upper-left X/ {print "X=" $2+0}
        /Absolute upper-left Y/ {print "Y=" $2+0} /Width/ {print "WIDTH=" $2+0}
        /Height/ {print "HEIGHT=" $2+0}'
}
eval "$(client_geometry)"
three_rows=$HEIGHT
shot drive-change-three-rows

# Rest on the E: bar (row 2), then unmount E: at once.
xdotool mousemove $((X + 2070 / 15 + 20)) $((Y + (120 + 2 * 270) / 15 + 8))
xdotool mousemove_relative 2 0
touch "$work/unmount-e"
two_rows() { eval "$(client_geometry)"; [ "$HEIGHT" -eq $((three_rows - 270 / 15)) ]; }
wait_for 5 two_rows || fail "the E: row did not go: height $HEIGHT, was $three_rows"
sleep 1.5 # past the balloon's delay
kill -0 $korvane_pid 2>/dev/null || fail "the program ended: $(cat "$work/korvane.log")"
xdotool search --onlyvisible --name "^E:  Drive$" >/dev/null && fail "a balloon for the row that went"
shot drive-change-two-rows

# The row now under the pointer gives its own balloon.
xdotool mousemove $((X + 2070 / 15 + 20)) $((Y + (120 + 270) / 15 + 8))
xdotool mousemove_relative 2 0
wait_for 5 window_named "^D:  Drive$" || fail "no balloon for D:"
kill -0 $korvane_pid 2>/dev/null || fail "the program ended"
echo "drive change: ok (screenshots in $artifacts)"
