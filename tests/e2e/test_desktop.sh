#!/usr/bin/env bash
# Desktop integration: Ctrl+Shift+C toggles the monitor window only while its option is
# on (and otherwise reaches other programs), also with NumLock; a key another program
# holds leaves Korvane running; the start-up entry of the menu writes and removes a
# valid autostart entry for a program in a folder with a space and a '$'; the splash
# screen stays about three seconds; the About box opens and closes on Escape;
# `korvane --toggle-monitor` toggles the window through the running program's socket.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v openbox >/dev/null && command -v xev >/dev/null &&
    command -v desktop-file-validate >/dev/null || exit 77
start_desktop
start_window_manager

# The program in a folder whose name needs quoting in the entry's Exec line.
programs="$work/my \$apps"
mkdir -p "$programs"
cp "$korvane" "$(dirname "$korvane")/korvane-tray" "$programs/"
korvane="$programs/korvane"
# A system-wide entry of the same name, which removing the option must hide.
export XDG_CONFIG_DIRS=$work/xdg
mkdir -p "$XDG_CONFIG_DIRS/autostart"
printf '[Desktop Entry]\nType=Application\nName=Korvane\nExec=korvane\n' \
    >"$XDG_CONFIG_DIRS/autostart/korvane.desktop"
entry=$XDG_CONFIG_HOME/autostart/korvane.desktop

start_korvane() { # log name; waits for the icon
    "$korvane" >"$work/$1.log" 2>&1 &
    pids+=($!)
    main=$!
    wait_for 20 icon_window || fail "the icon did not dock: $(cat "$work/$1.log")"
}
# A right click right after a menu command may land while the closing menu still holds
# the pointer: try again.
open_tray_menu() {
    local attempt
    for attempt in 1 2 3; do
        wait_for 5 bash -c "$(declare -f menu_open); ! menu_open" || fail "a menu is still open"
        click_icon 3
        wait_for 2 menu_open && return 0
    done
    fail "the menu did not open"
}
monitor_window() { window_named "^ Korvane$"; }
no_monitor_window() { ! monitor_window; }

# A window of another program that records the keys it receives.
xev -name keytarget >"$work/xev.log" 2>&1 &
pids+=($!)
wait_for 10 window_named "^keytarget$" || fail "xev did not start"
key_to_target() {
    xdotool windowactivate --sync "$(window_named "^keytarget$")" key "$1"
    sleep 0.3
}

# Option off: the key goes to the program with the focus.
write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowCPU=1" \
    "UseHotkey=False" "ShowExitPrompt=False" "ShowQuickDisplay=False"
start_korvane first
key_to_target ctrl+shift+c
grep -q "keycode 54 .*ctrl+shift\|state 0x5, keycode 54" "$work/xev.log" ||
    fail "Ctrl+Shift+C did not reach another program: $(grep -A2 KeyPress "$work/xev.log" | head)"
no_monitor_window || fail "the monitor opened with the hotkey option off"

# Run at start-up (the first entry of Korvane Options, the second entry with the monitor
# entry enabled): on writes a valid entry that
# starts this program, off hides the system-wide one.
toggle_startup() {
    open_tray_menu
    xdotool key Down Down Right
    wait_for 5 bash -c "[ \$(xdotool search --onlyvisible --class korvane | wc -l) -gt 2 ]" ||
        fail "the submenu did not open"
    xdotool key Return
}
toggle_startup
wait_for 5 test -f "$entry" || fail "no autostart entry"
desktop-file-validate "$entry" || fail "invalid entry: $(cat "$entry")"
grep -qxF "Exec=\"$work/my \\\\\$apps/korvane\"" "$entry" || fail "Exec: $(grep Exec "$entry")"
cp "$entry" "$artifacts/korvane.desktop"
toggle_startup
wait_for 5 grep -qx "Hidden=true" "$entry" || fail "the system-wide entry was not hidden"
desktop-file-validate "$entry" || fail "invalid hiding entry: $(cat "$entry")"

# About box: opens from the menu, closes on Escape.
open_tray_menu
xdotool key Up Up Return
wait_for 10 window_named "^Korvane About $" || fail "no About box"
sleep 0.5
shot about
xdotool windowactivate --sync "$(window_named "^Korvane About $")" key Escape
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Korvane About $'" ||
    fail "Escape did not close the About box"

# Without the hotkey, the command a desktop shortcut would run toggles the window.
"$korvane" --toggle-monitor || fail "--toggle-monitor failed"
wait_for 5 monitor_window || fail "--toggle-monitor did not open the monitor"
"$korvane" --toggle-monitor || fail "--toggle-monitor failed the second time"
wait_for 5 no_monitor_window || fail "--toggle-monitor did not close the monitor"
kill -TERM $main
wait_for 10 bash -c "! kill -0 $main" || fail "the first run did not end"
"$korvane" --toggle-monitor 2>"$work/request.log" && fail "--toggle-monitor without Korvane"
grep -q "not running" "$work/request.log" || fail "no reason given: $(cat "$work/request.log")"

# Option on, with the splash screen: about three seconds of splash before the icon.
write_settings "Defined=Yes" "ShowSplash=1" "VersionCheck=False" "ShowCPU=1" \
    "UseHotkey=True" "ShowExitPrompt=False" "ShowQuickDisplay=False"
splash_window() { # the 265 x 197 card
    local id
    for id in $(xdotool search --onlyvisible --class korvane 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$WIDTH" -eq 265 ] && [ "$HEIGHT" -eq 197 ] && { echo "$id"; return 0; }
    done
    return 1
}
"$korvane" >"$work/second.log" 2>&1 &
pids+=($!)
main=$!
wait_for 10 splash_window || fail "no splash screen"
shown=$(date +%s%N)
sleep 0.5
shot splash
wait_for 10 bash -c "$(declare -f splash_window); ! splash_window" || fail "the splash stayed"
elapsed=$((($(date +%s%N) - shown) / 1000000))
[ $elapsed -ge 2000 ] && [ $elapsed -le 4000 ] || fail "splash shown for $elapsed ms"
wait_for 20 icon_window || fail "the icon did not dock after the splash"

for lock in "" Num_Lock; do
    [ -n "$lock" ] && xdotool key "$lock"
    xdotool key ctrl+shift+c
    wait_for 5 monitor_window || fail "Ctrl+Shift+C did not open the monitor (lock: $lock)"
    sleep 0.5
    shot "hotkey-open${lock:+-numlock}"
    xdotool key ctrl+shift+c
    wait_for 5 no_monitor_window || fail "Ctrl+Shift+C did not close the monitor (lock: $lock)"
    shot "hotkey-closed${lock:+-numlock}"
done
xdotool key Num_Lock ctrl+shift+alt+c
sleep 1
no_monitor_window || fail "Ctrl+Shift+Alt+C opened the monitor"

# Another instance (its own runtime folder, so it does not see this one) cannot have the
# key: it says so once and keeps running.
mkdir -m 700 "$work/run2"
XDG_RUNTIME_DIR=$work/run2 "$korvane" >"$work/third.log" 2>&1 &
pids+=($!)
other=$!
wait_for 15 grep -q "hotkey" "$work/third.log" || fail "the refused key was not reported"
sleep 1
kill -0 $other || fail "the instance without the key ended: $(cat "$work/third.log")"
[ "$(grep -c hotkey "$work/third.log")" -eq 1 ] || fail "reported more than once"
kill -TERM $other
xdotool key ctrl+shift+c
wait_for 5 monitor_window || fail "the first instance lost its key"
kill -TERM $main
wait_for 10 bash -c "! kill -0 $main" || fail "the second run did not end"
echo "PASS"
