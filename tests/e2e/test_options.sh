#!/usr/bin/env bash
# The options dialog: a first run opens it by itself and the user's OK finishes the
# first run; Apply stays disabled until something changes and then writes the change;
# "Synchronize Now" opens the synchronisation window below the button; "Select Time
# Server" opens the dialog on its time-server tab with the tree in hand.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v openbox >/dev/null || exit 77
start_desktop
start_window_manager

dialog_window() { window_named "^ Korvane Options$"; }
start_korvane() {
    "$korvane" >>"$work/korvane.log" 2>&1 &
    pids+=($!)
    main=$!
    wait_for 15 icon_window || fail "the icon did not dock"
}
client_box() { # the client area on screen: left, top, width, height
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width/ {w = $NF} /Height/ {h = $NF} END {print x, y, w, h}'
}
# Keys into the dialog, with time for it to follow.
keys() {
    xdotool windowactivate --sync "$(dialog_window)" key --delay 150 "$@"
    sleep 0.5
}

write_settings "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=0" \
    "TimeServer=127.0.0.1:10123"
start_korvane
wait_for 10 dialog_window || fail "a first run did not open the options dialog"
sleep 1
shot options-general
keys alt+a
[ -z "$(setting Defined)" ] || fail "Apply was enabled before any change"
keys ctrl+Tab
shot options-statistics
keys ctrl+Tab
shot options-system
keys ctrl+Tab
shot options-timesync
keys ctrl+Tab ctrl+Tab
# On the statistics tab the CPU row has the focus: check it and press OK.
keys space Return
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^ Korvane Options$'" ||
    fail "OK did not close the dialog"
[ "$(setting Defined)" = Yes ] || fail "OK did not write Defined: $(cat "$XDG_CONFIG_HOME/Korvane/Korvane.ini")"
[ "$(setting ShowCPU)" = 1 ] || fail "OK did not write ShowCPU"
[ "$(setting TimeServer)" = 127.0.0.1:10123 ] || fail "the user's host was replaced"
kill -TERM $main
wait_for 10 bash -c "! kill -0 $main" || fail "SIGTERM did not end the program"

# The next start is no first run.
start_korvane
sleep 2
dialog_window >/dev/null && fail "the dialog opened again after OK"

# Select Time Server: the tree has the focus; a server reached with the keys is applied.
open_menu
xdotool key Up Up Up Up Up Up Return
wait_for 10 dialog_window || fail "Select Time Server did not open the dialog"
sleep 1
shot options-select-time-server
keys Down Right Down alt+a
host=$(setting TimeServer)
[ -n "$host" ] && [ "$host" != 127.0.0.1:10123 ] || fail "the chosen server was not applied: '$host'"

# A general check box enables Apply, which writes its key.
keys ctrl+Tab
keys Tab space alt+a
[ "$(setting ShowSplash)" = 1 ] || fail "Apply did not write ShowSplash"
shot options-applied

# A threshold typed on the statistics tab, then one quick click on Apply: the click
# that takes the focus from the field ends the editing and applies.
keys ctrl+Tab
read -r X Y W H <<<"$(client_box "$(dialog_window)")"
# Row 1 of the item page: the headings take two lines, then a row every 300 twips.
xdotool mousemove $((X + 414)) $((Y + 96)) click 1 sleep 0.3 type 7
xdotool mousemove $((X + W - 55)) $((Y + H - 23)) click 1 # Apply
wait_for 5 eval '[ "$(setting LevelPhysMem)" = 7 ]' ||
    fail "the first click on Apply after typing did not apply: '$(setting LevelPhysMem)'"
keys Escape
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^ Korvane Options$'" ||
    fail "Escape did not close the dialog"
kill -TERM $main
wait_for 10 bash -c "! kill -0 $main" || fail "SIGTERM did not end the program"
wait $main
status=$?
[ $status -eq 0 ] || fail "exit status $status"

write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=0" \
    "TimeServer=127.0.0.1:10123"
start_korvane
open_menu
xdotool key Up Up Up Up Up Up Return
wait_for 10 dialog_window || fail "Select Time Server did not open the dialog"
sleep 1
# "Synchronize Now" (the loopback host chosen) opens the synchronisation window just
# below the button; the button waits disabled until that window is gone.
read -r X Y _ _ <<<"$(client_box "$(dialog_window)")"
# The button spans 282 to 305 in the client area: the design's 161 to 184, 116 pixels
# (1740 twips) for the five item rows after the drives and the item page's second
# heading line, which the tab grows by, and 5 more that the tab bar, taller than the
# design's, would take from the last item row.
button_bottom=$((Y + 306))
xdotool mousemove $((X + 550)) $((Y + 288)) click 1
sync_window() { window_named "^Korvane - Time Synchronization$"; }
wait_for 10 sync_window || fail "Synchronize Now opened no synchronisation window"
sleep 1
shot options-sync-now
frame_top() { # the window's top edge with its title bar
    xwininfo -id "$1" | awk '/Absolute upper-left Y/ {a = $NF} /Relative upper-left Y/ {r = $NF}
        END {print a - r}'
}
top=$(frame_top "$(sync_window)")
((top >= button_bottom - 3 && top <= button_bottom + 3)) ||
    fail "the synchronisation window stands at $top, not below the button at $button_bottom"
xdotool windowactivate --sync "$(sync_window)" key Escape
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Korvane - Time Synchronization$'" ||
    fail "Escape did not close the synchronisation window"
kill -TERM $main
wait_for 10 bash -c "! kill -0 $main" || fail "SIGTERM did not end the program"
exit 0
