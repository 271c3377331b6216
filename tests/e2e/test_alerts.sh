#!/usr/bin/env bash
# The windows at the tray icon under openbox: a level the machine exceeds brings the
# alert balloon to the icon within about six seconds without taking the focus; the
# tray menu switches monitoring off and the balloon goes; resting the pointer on the
# icon opens the quick popup next to it, again without the focus, and moving away
# closes it within three seconds.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
start_desktop
start_window_manager

# A window of someone else's that holds the focus throughout.
xlogo -geometry 200x150+100+100 >"$work/xlogo.log" 2>&1 &
pids+=($!)
wait_for 10 window_named "^xlogo$" || fail "xlogo did not start"
other=$(window_named "^xlogo$")
focus_other() {
    xdotool windowactivate --sync "$other" 2>/dev/null
    wait_for 5 bash -c "[ \"\$(xdotool getwindowfocus)\" = $other ]" || fail "xlogo got no focus"
}
focus_other
# The tray menu takes the keyboard by a grab, which the focused xlogo sees as a focus-out
# in grab mode; keys sent before that would go to xlogo.
xev -id "$other" -event focus >"$work/focus.log" 2>&1 &
pids+=($!)
keyboard_grabs() { grep -c "mode NotifyGrab" "$work/focus.log"; }

write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowCPU=1" "ShowPhysMem=1" \
    "LevelPhysMem=1" "MonitorLevels=True" "ShowQuickDisplay=True"
"$korvane" >"$work/korvane.log" 2>&1 &
main=$!
pids+=($main)
started=$SECONDS
wait_for 15 icon_window || fail "the icon did not dock"
icon=$(icon_window)
eval "$(xdotool getwindowgeometry --shell "$icon")"
icon_x=$X icon_y=$Y icon_w=$WIDTH icon_h=$HEIGHT

# The first check comes five seconds after the start.
wait_for 8 window_named "^Computer Threshold Violations$" || fail "no alert balloon"
elapsed=$((SECONDS - started))
[ $elapsed -le 7 ] || fail "the balloon took $elapsed s"
shot alert-balloon
balloon=$(window_named "^Computer Threshold Violations$")
eval "$(xdotool getwindowgeometry --shell "$balloon")"
[ $((Y + HEIGHT)) -le "$icon_y" ] || fail "the balloon (y $Y, height $HEIGHT) covers the icon at y $icon_y"
[ "$X" -le $((icon_x + 7)) ] && [ $((X + WIDTH)) -gt $((icon_x + 7)) ] ||
    fail "the balloon (x $X, width $WIDTH) does not reach over the icon at x $icon_x"
[ "$(xdotool getwindowfocus)" = "$other" ] || fail "the balloon took the focus"

# Switching monitoring off (second entry of the menu) closes the balloon. The balloon
# counts among the program's windows, so the menu is one more.
shown_windows() { xdotool search --onlyvisible --class korvane 2>/dev/null | wc -l; }
before=$(shown_windows)
grabs=$(keyboard_grabs)
click_icon 3
wait_for 5 bash -c "[ \$(xdotool search --onlyvisible --class korvane | wc -l) -gt $before ]" ||
    fail "the menu did not open"
wait_for 5 eval '[ "$(keyboard_grabs)" -gt "$grabs" ]' || fail "the menu did not take the keyboard"
xdotool key Down Down Return
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Computer Threshold Violations$'" ||
    fail "the balloon stayed after monitoring was switched off"
# The setting is written right after the balloon goes, which may be seen first.
wait_for 5 eval '[ "$(setting MonitorLevels)" = False ]' ||
    fail "MonitorLevels not written: $(setting MonitorLevels)"

# Away from the icon, any popup the menu's hover left closes; then the pointer rests.
xdotool mousemove 400 300
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Korvane quick popup$'" ||
    fail "a popup stayed open away from the icon"
focus_other
xdotool mousemove $((icon_x + icon_w / 2)) $((icon_y + icon_h / 2)) sleep 0.2 \
    mousemove_relative 1 1
wait_for 5 window_named "^Korvane quick popup$" || fail "no popup after resting on the icon"
popup=$(window_named "^Korvane quick popup$")
shot quick-popup
eval "$(xdotool getwindowgeometry --shell "$popup")"
[ $((Y + HEIGHT)) -le "$icon_y" ] || fail "the popup (y $Y, height $HEIGHT) covers the icon at y $icon_y"
[ $((X + WIDTH)) -le 1024 ] && [ $((X + WIDTH)) -ge $((icon_x + icon_w - 1)) ] ||
    fail "the popup (x $X, width $WIDTH) is not next to the icon at x $icon_x"
[ "$(xdotool getwindowfocus)" = "$other" ] || fail "the popup took the focus"

left=$SECONDS
xdotool mousemove 400 300
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Korvane quick popup$'" ||
    fail "the popup stayed after the pointer left"
elapsed=$((SECONDS - left))
[ $elapsed -le 3 ] || fail "the popup closed only after $elapsed s"
kill -0 $main || fail "the program ended"
echo "alerts: ok (screenshots in $artifacts)"
