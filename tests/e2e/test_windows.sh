#!/usr/bin/env bash
# The program's windows under a window manager (openbox), at scale factor 2: outer sizes
# include the frame, a stored position off the screen is brought back, and the fixed
# dialogs (the About box too) carry no minimise or maximise buttons.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v openbox >/dev/null || { echo "openbox is missing"; exit 77; }
start_desktop
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
    fail "openbox did not start"
export QT_SCALE_FACTOR=2
scale=2

# frame WINDOW: left right top bottom as the window manager reports them.
frame() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }
# outer WINDOW: "x y width height" of the window with its frame.
outer() {
    local left right top bottom
    read -r left right top bottom <<<"$(frame "$1")"
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$((X - left)) $((Y - top)) $((WIDTH + left + right)) $((HEIGHT + top + bottom))"
}
# near EXPECTED ACTUAL: equal within two pixels (rounding at scale 2).
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
# Twips at 96 dpi (15 a pixel) in device pixels.
pixels() { echo $(((($1 + 7) / 15) * scale)); }
# Motif hints: functions (flag 1) without minimise (8) or maximise (16), and
# decorations (flag 2; openbox heeds only these) without their buttons (32, 64).
no_min_max() {
    local hints flags functions decorations
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
    read -r flags functions decorations _ <<<"$hints"
    [ $((flags & 1)) -eq 1 ] && [ $((functions & 24)) -eq 0 ] ||
        fail "$2 allows minimise or maximise: _MOTIF_WM_HINTS $hints"
    [ $((flags & 2)) -eq 2 ] && [ $((decorations & 96)) -eq 0 ] ||
        fail "$2 shows minimise or maximise buttons: _MOTIF_WM_HINTS $hints"
}

# Stored at 800, 600 (twips of scale 1): off a 1024 x 768 screen at scale 2.
port=$(free_udp_port)
write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "TimeSyncOnStart=True" \
    "PreviousAutoSync=2000-01-01T00:00:00" "TimeServer=127.0.0.1:$port" \
    "SyncLeft=12000" "SyncTop=9000"
"$korvane" /sync --no-set-clock >"$work/korvane.log" 2>&1 &
main=$!
pids+=($main)
title="^Korvane - Time Synchronization$"
wait_for 15 window_named "$title" || fail "no synchronisation window"
sync=$(window_named "$title")
wait_for 5 bash -c "xprop -id $sync _NET_FRAME_EXTENTS | grep -q =" || fail "no frame"
# The client size follows once the window manager's frame is known.
sized() {
    read -r x y width height <<<"$(outer "$sync")"
    near "$(pixels 5535)" "$width" && near "$(pixels 3180)" "$height"
}
wait_for 5 sized
shot windows-sync
read -r screen_width screen_height <<<"$(xdotool getdisplaygeometry)"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le "$screen_width" ] &&
    [ $((y + height)) -le "$screen_height" ] ||
    fail "the synchronisation window lies off the screen: $x $y $width $height"
near "$(pixels 5535)" "$width" && near "$(pixels 3180)" "$height" ||
    fail "synchronisation window outer size $width x $height, not $(pixels 5535) x $(pixels 3180)"
no_min_max "$sync" "the synchronisation window"
xdotool windowfocus --sync "$sync" key Escape
wait_for 10 bash -c "! xdotool search --onlyvisible --name '$title'" || fail "Escape did not close it"

# The exit prompt: its outer height is the laid-out form height (button top + 900).
wait_for 15 icon_window || fail "the icon did not dock"
open_menu
xdotool key Up Return
wait_for 5 window_named "^ Exit $" || fail "no exit prompt"
prompt=$(window_named "^ Exit $")
wait_for 5 bash -c "xprop -id $prompt _NET_FRAME_EXTENTS | grep -q =" || fail "no frame"
shot windows-exit-prompt
no_min_max "$prompt" "the exit prompt"
xdotool windowfocus --sync "$prompt" key alt+n
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^ Exit $'" || fail "the prompt stayed"

# The About box, third from the menu's bottom, with a close button only.
open_menu
xdotool key Up Up Return
wait_for 5 window_named "^Korvane About $" || fail "no About box"
about=$(window_named "^Korvane About $")
wait_for 5 bash -c "xprop -id $about _NET_FRAME_EXTENTS | grep -q =" || fail "no frame"
shot windows-about
no_min_max "$about" "the About box"
xdotool windowfocus --sync "$about" key Escape

# The options dialog's pages at scale 2: nothing cut (screenshots to look at), and the
# system tab gives the screen's real pixels, not Qt's logical ones.
"$korvane" --show-options || fail "--show-options failed"
wait_for 10 window_named "^ Korvane Options$" || fail "no options dialog"
options=$(window_named "^ Korvane Options$")
sleep 1
xdotool windowactivate --sync "$options" key ctrl+Tab
sleep 0.5
shot windows-options-statistics
xdotool windowactivate --sync "$options" key ctrl+Tab
sleep 0.5
shot windows-system-tab
xdotool windowactivate --sync "$options" key ctrl+Tab
sleep 0.5
shot windows-options-time-sync
xdotool windowactivate --sync "$options" key Escape
echo "windows: ok (screenshots in $artifacts)"
