#!/usr/bin/env bash
# The CPU's and the memory's bars in the tray icon (IconFigures): on an XEmbed tray at
# scale 1 and 2 and on a StatusNotifierItem host, with the processors kept busy, the icon
# holds the CPU bar's green and red with the option on and neither with it off, and the
# options dialog switches them live.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
start_desktop
# One loop a processor, at the lowest priority: the CPU's bar runs full, into the red.
for _ in $(seq "$(nproc)"); do
    nice -n 19 bash -c 'while :; do :; done' &
    pids+=($!)
done

plain_settings=("Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=0"
    "ShowQuickDisplay=False" "ShowCPU=1")

# "GREEN RED BLUE": the pixels of a picture in a bar's green and red and the dial's blue.
colours() {
    convert "$1" -depth 8 rgb:- | /usr/bin/python3 -c '
import sys
data = sys.stdin.buffer.read()
green = red = blue = 0
for i in range(0, len(data) - 2, 3):
    r, g, b = data[i], data[i + 1], data[i + 2]
    green += g > 150 and r < 90 and b < 90
    red += r > 190 and g < 90 and b < 90
    blue += b > 150 and r < 80
print(green, red, blue)'
}

# The docked icon as the screen shows it, saved to FILE; prints its colours.
icon_colours() { # FILE
    local id
    id=$(icon_window) || return 1
    eval "$(xdotool getwindowgeometry --shell "$id")"
    import -display "$DISPLAY" -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1" \
        2>/dev/null && colours "$1"
}
icon_drawn() { read -r _ _ blue < <(icon_colours "$work/drawn.png") && [ "$blue" -gt 0 ]; }
green_in_icon() { read -r green _ _ < <(icon_colours "$artifacts/$1.png") && [ "$green" -gt 0 ]; }
no_green_in_icon() { read -r green _ _ < <(icon_colours "$artifacts/$1.png") && [ "$green" -eq 0 ]; }
bars_in_icon() {
    read -r green red _ < <(icon_colours "$artifacts/$1.png") && [ "$green" -gt 0 ] && [ "$red" -gt 0 ]
}
no_icon() { ! icon_window; }

start_korvane() { # LOG SETTINGS...
    local log=$1
    shift
    write_settings "${plain_settings[@]}" "$@"
    "$korvane" >"$work/$log" 2>&1 &
    main=$!
    pids+=($main)
    wait_for 15 icon_window || fail "the icon did not dock: $(cat "$work/$log")"
    wait_for 10 icon_drawn || fail "the icon was not drawn"
}
stop_korvane() {
    kill -TERM "$main"
    wait_for 10 bash -c "! kill -0 $main" || fail "the program did not end"
    wait "$main"
    wait_for 10 no_icon || fail "the icon stayed"
}

# XEmbed, scale 1: the bars are there with the option on...
start_korvane on.log "IconFigures=1"
wait_for 10 bars_in_icon icon-figures-xembed || fail "no full bar in the icon"
read -r green red _ < <(icon_colours "$artifacts/icon-figures-xembed.png")
eval "$(xdotool getwindowgeometry --shell "$(icon_window)")"
echo "XEmbed, scale 1: $WIDTH x $HEIGHT, green $green, red $red"
stop_korvane

# ...and the icon is the program's own with it off.
start_korvane off.log "IconFigures=0"
read -r green red _ < <(icon_colours "$artifacts/icon-figures-xembed-off.png")
[ "$green" -eq 0 ] && [ "$red" -eq 0 ] || fail "bar colours with the option off: $green $red"

# The options dialog switches the bars on at Apply: the last general check box is three
# steps back from the first, past Cancel and OK (Apply is disabled until a change).
"$korvane" --show-options || fail "--show-options failed"
wait_for 10 window_named '^ Korvane Options$' || fail "no options dialog"
xdotool windowfocus --sync "$(window_named '^ Korvane Options$')" \
    key shift+Tab shift+Tab shift+Tab space
shot icon-figures-options
xdotool key alt+a
wait_for 5 bash -c '[ "$(sed -n "s/^IconFigures=//p" "$XDG_CONFIG_HOME/Korvane/Korvane.ini")" = True ]' ||
    fail "Apply did not store IconFigures: $(cat "$XDG_CONFIG_HOME/Korvane/Korvane.ini")"
wait_for 5 green_in_icon icon-figures-xembed-applied || fail "Apply did not show the bars"
# Switched off again, the program's icon comes back.
xdotool key space alt+a
wait_for 5 bash -c '[ "$(sed -n "s/^IconFigures=//p" "$XDG_CONFIG_HOME/Korvane/Korvane.ini")" = False ]' ||
    fail "Apply did not store IconFigures off"
wait_for 5 no_green_in_icon icon-figures-xembed-switched-off ||
    fail "the bars stayed after switching off"
xdotool key Escape
stop_korvane

# XEmbed, scale 2: drawn at the device's pixels.
QT_SCALE_FACTOR=2 start_korvane scale2.log "IconFigures=1"
wait_for 10 bars_in_icon icon-figures-xembed-scale2 || fail "no full bar in the icon at scale 2"
read -r green red _ < <(icon_colours "$artifacts/icon-figures-xembed-scale2.png")
eval "$(xdotool getwindowgeometry --shell "$(icon_window)")"
echo "XEmbed, scale 2: $WIDTH x $HEIGHT, green $green, red $red"
stop_korvane

# A StatusNotifierItem host is sent the pictures with the bars.
if command -v dbus-daemon >/dev/null && /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null; then
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 10 test -s "$work/bus" || fail "no private session bus"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
    mkfifo "$work/to-host" "$work/from-host"
    /usr/bin/python3 "$(dirname "$0")/sni_host.py" <"$work/to-host" >"$work/from-host" \
        2>"$work/host.log" &
    pids+=($!)
    exec 7>"$work/to-host" 8<"$work/from-host"
    ask() {
        echo "$*" >&7
        local reply
        read -r -t 15 -u 8 reply || fail "the host did not answer '$*': $(cat "$work/host.log")"
        echo "$reply"
    }
    read -r -t 10 -u 8 ready && [ "$ready" = ready ] || fail "the host did not start"
    # The item's picture saved and counted; with the option on, true once it shows red.
    sni_picture() { # OPTION
        answer=$(ask icon "$artifacts/icon-figures-sni-$1.png")
        green=$(sed -n 's/.* green=\([0-9]*\).*/\1/p' <<<"$answer")
        red=$(sed -n 's/.* red=\([0-9]*\).*/\1/p' <<<"$answer")
        [ "$1" = 0 ] || [ "$red" -gt 0 ]
    }
    for option in 1 0; do
        write_settings "${plain_settings[@]}" "IconFigures=$option"
        "$korvane" >"$work/sni-$option.log" 2>&1 &
        main=$!
        pids+=($main)
        [ "$(ask wait-item)" != none ] || fail "no item registered: $(cat "$work/sni-$option.log")"
        # The first picture may come before the first CPU figure: the next ones follow it.
        wait_for 10 sni_picture "$option" || true
        echo "StatusNotifierItem, IconFigures=$option: $answer"
        grep -q "^sizes=16,22,24,32,48,64 " <<<"$answer" || fail "sizes sent: $answer"
        if [ "$option" = 1 ]; then
            [ "$green" -gt 0 ] && [ "$red" -gt 0 ] || fail "no full bar in the item's picture: $answer"
        else
            [ "$green" -eq 0 ] && [ "$red" -eq 0 ] ||
                fail "bars in the item's picture with the option off: $answer"
        fi
        kill -TERM "$main"
        wait_for 10 bash -c "! kill -0 $main" || fail "the program did not end"
    done
fi
echo "icon figures: ok (screenshots in $artifacts)"
