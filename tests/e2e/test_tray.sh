#!/usr/bin/env bash
# The tray program under a real X server with a tray host: the icon docks, a second
# instance is refused, the menu opens and toggles an option into the settings file,
# and Exit asks first.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
start_desktop

# Items shown and a level set, so every top entry of the menu is enabled; no quick popup,
# which the pointer resting on the icon would open beside the menu.
write_settings "Defined=Yes" "ShowSplash=1" "ShowCPU=1" "LevelCPU=90" "VersionCheck=False" \
    "ShowQuickDisplay=False"
"$korvane" >"$work/korvane.log" 2>&1 &
main=$!
pids+=($main)
wait_for 15 icon_window || fail "the icon did not dock"
shot tray-docked

# A second instance says so and ends; the first keeps running.
"$korvane" >"$work/second.log" 2>&1 &
second=$!
wait_for 10 window_named "^ Korvane$" || fail "no 'already running' message"
shot second-instance
xdotool windowfocus --sync "$(window_named "^ Korvane$")" key Return
wait_for 10 bash -c "! kill -0 $second" || fail "the second instance did not end"
kill -0 $main || fail "the first instance ended"

# Right click opens the menu; Korvane Options > second entry toggles the splash screen.
open_menu
shot tray-menu
xdotool key Down Down Down Right
wait_for 5 bash -c "[ \$(xdotool search --onlyvisible --class korvane | wc -l) -gt 2 ]" ||
    fail "the submenu did not open"
shot tray-submenu
xdotool key Down Return
wait_for 5 bash -c '[ "$(sed -n "s/^ShowSplash=//p" "$XDG_CONFIG_HOME/Korvane/Korvane.ini")" = 0 ]' ||
    fail "ShowSplash was not written: $(cat "$XDG_CONFIG_HOME/Korvane/Korvane.ini")"

# Exit asks; No keeps the program.
open_menu
xdotool key Up Return
wait_for 5 window_named "^ Exit $" || fail "no exit prompt"
shot exit-prompt
xdotool windowfocus --sync "$(window_named "^ Exit $")" key alt+n
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^ Exit $'" || fail "the prompt stayed"
kill -0 $main || fail "No ended the program"
icon_window >/dev/null || fail "the icon is gone after No"

# Yes ends it.
open_menu
xdotool key Up Return
wait_for 5 window_named "^ Exit $" || fail "no exit prompt the second time"
xdotool windowfocus --sync "$(window_named "^ Exit $")" key alt+y
wait_for 10 bash -c "! kill -0 $main" || fail "Yes did not end the program"
wait $main
status=$?
[ $status -eq 0 ] || fail "exit status $status"

# SIGTERM ends it cleanly as well.
"$korvane" >"$work/third.log" 2>&1 &
third=$!
pids+=($third)
wait_for 15 icon_window || fail "the icon did not dock again"
kill -TERM $third
wait_for 10 bash -c "! kill -0 $third" || fail "SIGTERM did not end the program"
wait $third
status=$?
[ $status -eq 0 ] || fail "exit status $status after SIGTERM"
echo "tray: ok (screenshots in $artifacts)"
