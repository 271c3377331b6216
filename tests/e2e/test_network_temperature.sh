#!/usr/bin/env bash
# Network and temperature rows under the monitor window. A private mount namespace puts
# a CPU package sensor (a coretemp folder whose reading climbs) in /sys/class, keeping
# every other class as it is. The rows show their figures in units, `--status` names
# them, and the temperature's balloon names the sensor and charts the last minutes.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v unshare >/dev/null && unshare -rm true 2>/dev/null || exit 77
start_desktop

cat >"$XDG_CONFIG_HOME/Korvane/Korvane.ini" <<INI
[Settings]
Defined=Yes
ShowSplash=0
VersionCheck=False
ShowStatsAtStartup=1
ShowMonitorBalloon=True
ShowCPU=1
ShowNetIn=1
ShowNetOut=1
ShowCPUTemp=1
INI
# In the namespace: /sys/class again, each entry a link to where it leads, plus the
# sensor; then the status command, and the program while the reading climbs by a
# degree every half second (for a minute at most, and only while the program runs).
unshare -rm sh -c '
    links=$(for entry in /sys/class/*/*; do echo "$entry $(readlink -f "$entry")"; done)
    mount -t tmpfs none /sys/class || exit 1
    echo "$links" | while read -r link target; do
        mkdir -p "$(dirname "$link")" && ln -s "$target" "$link"
    done
    sensor=/sys/class/hwmon/hwmon0
    mkdir -p $sensor
    echo coretemp >$sensor/name
    echo "Package id 0" >$sensor/temp1_label
    echo 80000 >$sensor/temp1_max
    echo 100000 >$sensor/temp1_crit
    echo 50000 >$sensor/temp1_input
    "$2" --status --json >"$1/status.json"
    (i=0
     while kill -0 $$ 2>/dev/null && [ $i -lt 120 ]; do
        echo $((50000 + (i % 30) * 1000)) >$sensor/temp1_input
        sleep 0.5
        i=$((i + 1))
     done) &
    exec "$2"' sh "$work" "$korvane" >"$work/korvane.log" 2>&1 &
korvane_pid=$!
pids+=($korvane_pid)
# The namespace links every entry of /sys/class again first, a few hundred processes
# that take long on a busy machine.
wait_for 60 icon_window || fail "the icon did not dock: $(cat "$work/korvane.log")"

grep -q '"item":"CPU temperature","celsius":50,"percent":50}' "$work/status.json" ||
    fail "--status without the temperature: $(cat "$work/status.json")"
grep -q '"item":"Network received","bytesPerSecond":[0-9]*,"percent":[0-9]*}' \
    "$work/status.json" || fail "--status without the network: $(cat "$work/status.json")"

monitor_window() { window_named "^ Korvane$"; }
wait_for 10 monitor_window || fail "the monitor window did not open"
monitor=$(monitor_window)
eval "$(xwininfo -id "$monitor" | awk -F: '/Absolute upper-left X/ {print "X=" $2+0}
    /Absolute upper-left Y/ {print "Y=" $2+0} /Height/ {print "HEIGHT=" $2+0}')"
# Four rows of 270 twips (18 pixels at 96 DPI) and 420 below the last caption's top.
[ "$HEIGHT" -eq $(((135 + 3 * 270 + 420) / 15)) ] || fail "not four rows: height $HEIGHT"

sleep 6 # a few figures for the chart
shot network-temperature-rows
xdotool mousemove $((X + 2070 / 15 + 20)) $((Y + (120 + 3 * 270) / 15 + 4))
xdotool mousemove_relative 2 0
balloon() { xdotool search --onlyvisible --name "^CPU Temperature\$" | head -n 1 | grep .; }
wait_for 5 balloon || fail "no balloon on the temperature's bar"
sleep 0.3
shot network-temperature-balloon
eval "$(xwininfo -id "$(balloon)" | awk -F: '/Height/ {print "BALLOON=" $2+0}')"
# Title, three lines of text, the chart and its caption: well over the text alone.
[ "$BALLOON" -gt 120 ] || fail "the balloon has no room for its chart: height $BALLOON"
# With the monitor window closed, resting on the icon opens the quick popup, whose
# three last lines are these items'.
"$korvane" --toggle-monitor || fail "--toggle-monitor did not reach the program"
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^ Korvane\$'" ||
    fail "the monitor window stayed open"
eval "$(xdotool getwindowgeometry --shell "$(icon_window)")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) sleep 0.2 mousemove_relative 1 1
wait_for 5 window_named "^Korvane quick popup\$" || fail "no popup after resting on the icon"
sleep 1.2 # a text refresh, for the rates
shot network-temperature-popup
kill -0 $korvane_pid 2>/dev/null || fail "the program ended: $(cat "$work/korvane.log")"
echo "network and temperature: ok (screenshots in $artifacts)"
