#!/usr/bin/env bash
# Korvane as a screen reader reads it over AT-SPI: every bar of the monitor window and of
# the options dialog is a progress bar whose value is the figure of `korvane --status`
# and whose description is its text; no control of the options dialog that the keyboard
# reaches is without a name; the alert balloon is an alert whose text can be read; the
# quick popup is a tool tip with its lines.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
source "$(dirname "$0")/atspi.sh"
start_atspi_desktop

# The CPU and physical memory cross their levels at once, the CPU kept busy by a spinning
# process of the test's own (named korvane-spin, as the kernel names it after its file);
# the drive is the root filesystem's; the disks' throughput rows read in bytes a second.
ln -s "$(command -v yes)" "$work/korvane-spin"
"$work/korvane-spin" >/dev/null &
pids+=($!)
write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=1" \
    "ShowCPU=1" "ShowPhysMem=1" "ShowVirtMem=1" "ShowCDrive=1" "LevelCPU=1" "LevelPhysMem=1" \
    "MonitorLevels=True" "ShowQuickDisplay=True" "ShowDiskRead=1" "ShowDiskWrite=1"
"$korvane" >"$work/korvane.log" 2>&1 &
pids+=($!)
main=$!
[ "$(read_tree wait-window '^ Korvane$' 15)" = found ] ||
    fail "the monitor window is not in the tree: $(cat "$work/korvane.log")"
wait_for 15 icon_window || fail "the icon did not dock"

# bars_match ANSWER: each bar a progress bar from 0 to 100 whose description is its text
# (its per cent, or a rate), and the figures that hold still (memory, disk: not the CPU
# or the network, which other work on the machine moves) within 3 points of --status.
bars_match() {
    "$korvane" --status --json >"$work/status.json" || fail "--status failed"
    /usr/bin/python3 - "$1" "$work/status.json" <<'EOF'
import json, re, sys
answer, status = sys.argv[1], json.load(open(sys.argv[2]))
figures = {}
for item in status["items"]:
    if item["item"] in ("Physical memory", "Virtual memory", "Drive"):
        name = item["letter"] + ": drive" if item["item"] == "Drive" else item["item"]
        figures[name] = item["percent"]
bars = [b for b in answer.rsplit(" fillers ", 1)[0].split("|") if b]
fillers = int(answer.rsplit(" fillers ", 1)[1])
problems = [] if bars else ["no progress bar"]
if fillers:
    problems.append("%d bars without a role" % fillers)
for bar in bars:
    name, figures_text = bar.split("=", 1)
    value, low, high, description = figures_text.split("/", 3)
    shows_percent = description.endswith("%")
    if (low, high) != ("0", "100") or not description \
            or (shows_percent and description != value + "%"):
        problems.append("bar %s reads %s" % (name, figures_text))
    for item, percent in figures.items():
        if name.startswith(item) and abs(float(value) - percent) > 3:
            problems.append("bar %s at %s, --status says %d" % (name, value, percent))
print("; ".join(problems) or "ok")
EOF
}

sleep 2 # a refresh or two
bars=$(read_tree bars '^ Korvane$')
echo "monitor window: $bars"
[ "$(bars_match "$bars")" = ok ] || fail "monitor window bars: $(bars_match "$bars") ($bars)"
grep -q "Physical memory usage=" <<<"$bars" || fail "the memory bar is not named by its row: $bars"
grep -q "Disk written=[0-9]*/0/100/[0-9.]* [KMG]*B/s" <<<"$bars" || fail "no disk row: $bars"
shot a11y-monitor

# The alert balloon, five seconds after the start.
[ "$(read_tree wait-window '^Computer Threshold Violations$' 10)" = found ] ||
    fail "no alert balloon in the tree"
# Under each of its lines the programs: the busiest from the second check on.
names_the_spinner() {
    alert=$(read_tree window '^Computer Threshold Violations$')
    [[ "$alert" == *"Most active: "*korvane-spin* ]]
}
wait_for 10 names_the_spinner || true
echo "alert: $alert"
[[ "$alert" == "alert|Computer Threshold Violations|CPU activity ....."*%* ]] &&
    [[ "$alert" == *'\nMost active: '*korvane-spin*' %'*'\nPhysical memory usage .....'* ]] &&
    [[ "$alert" == *'\nLargest: '*B* ]] ||
    fail "the alert reads '$alert'"
shot a11y-alert

# The options dialog: every control named; on the statistics page the bars carry the
# figures.
"$korvane" --show-options || fail "--show-options failed"
[ "$(read_tree wait-window '^ Korvane Options$' 15)" = found ] || fail "no options dialog"
controls=$(read_tree focusables '^ Korvane Options$')
echo "options dialog: $controls"
[[ "$controls" == *", 0 unnamed:"* ]] || fail "unnamed controls: $controls"
xdotool windowactivate --sync "$(window_named '^ Korvane Options$')" key ctrl+Tab
sleep 2
bars=$(read_tree bars '^ Korvane Options$')
echo "options dialog: $bars"
[ "$(bars_match "$bars")" = ok ] || fail "options dialog bars: $(bars_match "$bars") ($bars)"
shot a11y-options-statistics
xdotool key Escape
[ "$(read_tree gone '^ Korvane Options$' 10)" = gone ] || fail "the dialog stayed"

# The quick popup: resting on the icon opens it; its lines are its description. The alert
# would stand over it: monitoring goes off first, by the menu's access key.
"$korvane" --show-menu || fail "--show-menu failed"
wait_for 5 menu_open || fail "--show-menu opened no menu"
xdotool key m
[ "$(read_tree gone '^Computer Threshold Violations$' 10)" = gone ] ||
    fail "switching monitoring off left the alert"
eval "$(xdotool getwindowgeometry --shell "$(icon_window)")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) sleep 0.2 mousemove_relative 1 1
[ "$(read_tree wait-window '^Korvane quick popup$' 10)" = found ] || fail "no quick popup in the tree"
popup=$(read_tree window '^Korvane quick popup$')
echo "popup: $popup"
[[ "$popup" == "tool-tip|Korvane quick popup|CPU activity ...."*'%\nPhysical memory ...'*'%\n'*'\nDisk written .......'* ]] ||
    fail "the popup reads '$popup'"
shot a11y-popup

kill -TERM $main
wait_for 10 bash -c "! kill -0 $main" || fail "SIGTERM did not end the program"
echo "accessibility: ok"
