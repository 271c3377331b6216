#!/usr/bin/env bash
# Drives coming and going under the monitor window, mounted in a private mount namespace
# (a tmpfs under a /dev name counts as a fixed drive). The pointer rests on the last
# drive row's bar and that drive goes within the balloon's delay: no balloon opens for
# the row that went and the program runs on. A balloon open on a row that moves up
# closes.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v unshare >/dev/null && unshare -rm true 2>/dev/null || exit 77
start_desktop

mkdir -p "$work/d" "$work/e" "$work/f"
cat >"$XDG_CONFIG_HOME/Korvane/Korvane.ini" <<INI
[Settings]
Defined=Yes
ShowSplash=0
VersionCheck=False
ShowStatsAtStartup=1
ShowCPU=1
ShowDDrive=1
ShowEDrive=1
ShowFDrive=1
[Drives]
D=/dev/korvane-d $work/d
E=/dev/korvane-e $work/e
F=/dev/korvane-f $work/f
INI
# The namespace's shell mounts the three, then unmounts F and D, each when told (or
# after a minute).
unshare -rm sh -c '
    for name in d e f; do mount -t tmpfs -o size=4m "/dev/korvane-$name" "$1/$name" || exit 1; done
    (for name in f d; do
        i=0
        while [ ! -e "$1/unmount-$name" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
        umount "$1/$name"
    done) &
    exec "$2"' sh "$work" "$korvane" >"$work/korvane.log" 2>&1 &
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
rest_on_bar() { # row
    eval "$(client_geometry)"
    xdotool mousemove $((X + 2070 / 15 + 20)) $((Y + (120 + $1 * 270) / 15 + 4))
    xdotool mousemove_relative 2 0
}
rows_height() { eval "$(client_geometry)"; [ "$HEIGHT" -eq $((four_rows - $1 * 270 / 15)) ]; }
balloon_shown() { xdotool search --onlyvisible --name "^$1:  Drive\$" >/dev/null; }
alive() { kill -0 $korvane_pid 2>/dev/null || fail "the program ended: $(cat "$work/korvane.log")"; }
eval "$(client_geometry)"
four_rows=$HEIGHT
shot drive-change-four-rows

# Resting on F: (row 3), F: goes at once.
rest_on_bar 3
touch "$work/unmount-f"
wait_for 5 rows_height 1 || fail "the F: row did not go: height $HEIGHT, was $four_rows"
sleep 1.5 # past the balloon's delay
alive
balloon_shown F && fail "a balloon for the row that went"
shot drive-change-three-rows

# A balloon on E: (row 2), then D: goes and E: moves up to row 1.
rest_on_bar 2
wait_for 5 balloon_shown E || fail "no balloon for E:"
touch "$work/unmount-d"
wait_for 5 rows_height 2 || fail "the D: row did not go"
wait_for 5 bash -c "$(declare -f balloon_shown); ! balloon_shown E" ||
    fail "the balloon stayed on a row that moved"
alive
rest_on_bar 1
wait_for 5 balloon_shown E || fail "no balloon for E: on its new row"
alive
echo "drive change: ok (screenshots in $artifacts)"
