#!/usr/bin/env bash
# The program's dialogs over its on-top monitor window: the About box and the exit
# prompt open above it, and stay above it when the window is clicked in between.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v openbox >/dev/null || exit 77
start_desktop
start_window_manager

write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=1" \
    "ShowOnTop=1" "ShowCPU=1" "ShowExitPrompt=True" "ShowQuickDisplay=False"
"$korvane" >"$work/korvane.log" 2>&1 &
pids+=($!)
wait_for 15 icon_window || fail "the icon did not dock"
wait_for 10 window_named "^ Korvane$" || fail "the monitor window did not open"
monitor=$(window_named "^ Korvane$")

# Whether window $1 stands above window $2 (the window manager's stacking list runs
# from the bottom up).
stacked_above() {
    local list
    list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g')
    local upper lower index=0 id
    for id in $list; do
        [ $((id)) -eq $(($1)) ] && upper=$index
        [ $((id)) -eq $(($2)) ] && lower=$index
        index=$((index + 1))
    done
    [ -n "${upper-}" ] && [ -n "${lower-}" ] && [ "$upper" -gt "$lower" ]
}
# Opens the tray menu with the monitor window shown and picks an entry from the bottom.
pick_from_bottom() { # number of Up presses
    local before
    before=$(xdotool search --onlyvisible --class korvane | wc -l)
    click_icon 3
    wait_for 5 bash -c "[ \$(xdotool search --onlyvisible --class korvane | wc -l) -gt $before ]" ||
        fail "the menu did not open"
    for _ in $(seq "$1"); do xdotool key Up; done
    xdotool key Return
}

pick_from_bottom 2
wait_for 10 window_named "^Korvane About $" || fail "no About box"
about=$(window_named "^Korvane About $")
wait_for 5 stacked_above "$about" "$monitor" || fail "the About box opened below the monitor window"
xdotool mousemove 5 5 click 1 # elsewhere
eval "$(xdotool getwindowgeometry --shell "$monitor")"
xdotool mousemove $((X + 20)) $((Y + 10)) click 1
eval "$(xdotool getwindowgeometry --shell "$about")"
xdotool mousemove $((X + 20)) $((Y + 10)) click 1
wait_for 5 stacked_above "$about" "$monitor" || fail "a click did not bring the About box forward"
shot stacking-about
xdotool windowactivate --sync "$about" key Escape
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Korvane About $'" ||
    fail "Escape did not close the About box"

pick_from_bottom 1
wait_for 5 window_named "^ Exit $" || fail "no exit prompt"
prompt=$(window_named "^ Exit $")
wait_for 5 stacked_above "$prompt" "$monitor" || fail "the exit prompt opened below the monitor window"
shot stacking-exit-prompt
xdotool windowfocus --sync "$prompt" key alt+n
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^ Exit $'" || fail "No did not close the prompt"
echo "stacking: ok (screenshots in $artifacts)"
