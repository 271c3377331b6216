#!/usr/bin/env bash
# Korvane on a StatusNotifierItem panel (KDE Plasma, GNOME with AppIndicator, Xfce,
# waybar): on a private session bus with a scripted watcher and host, the item registers
# with its title and tooltip, exports the tray menu's entries in order with their check
# marks and states, `korvane --show-menu` opens Korvane's own menu at the panel's corner
# (the icon's place being unknown) for the keys, and activating the item (a left click
# on such panels) opens the quick popup; when the panel goes away, the monitor window
# stands in for the icon.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v dbus-daemon >/dev/null && /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || exit 77
start_display

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
wait_for 10 test -s "$work/bus" || fail "no private session bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")

mkfifo "$work/to-host" "$work/from-host"
/usr/bin/python3 "$(dirname "$0")/sni_host.py" <"$work/to-host" >"$work/from-host" 2>"$work/host.log" &
host_pid=$!
pids+=($host_pid)
exec 7>"$work/to-host" 8<"$work/from-host"
ask() { # command -> the host's one-line answer
    echo "$*" >&7
    local reply
    read -r -t 15 -u 8 reply || fail "the host did not answer '$*': $(cat "$work/host.log")"
    echo "$reply"
}
read -r -t 10 -u 8 ready && [ "$ready" = ready ] || fail "the host did not start"

write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=0" "ShowCPU=1"
"$korvane" >"$work/korvane.log" 2>&1 &
pids+=($!)

item=$(ask wait-item)
[ "$item" != none ] || fail "no item registered: $(cat "$work/korvane.log")"
props=$(ask props)
grep -q "tooltip= Korvane$" <<<"$props" || fail "title and tooltip: $props"
menu=$(ask menu)
expected="Show System Monitor|Monitor for Threshold Violations?|Korvane Options|-|Select Time Server|Synchronize Clock Now|Synchronize Clock When Program Starts?|-|Check for new version|About Korvane|Exit"
[ "$menu" = "$expected" ] || fail "exported menu: $menu"
# Each entry with its check mark and whether it can be chosen, the submenu's too: no
# threshold is set, so monitoring cannot be switched on.
states=$(ask menu-states)
for entry in "Show System Monitor" "Monitor for Threshold Violations? [ ] (disabled)" \
    "Synchronize Clock When Program Starts? [ ]" \
    "Korvane Options > Display exit prompt when closing program? [x]" \
    "Korvane Options > Define Main Options"; do
    grep -qF "|$entry|" <<<"|$states|" || fail "the exported menu lacks '$entry': $states"
done

popup_open() { [ -n "$(xdotool search --onlyvisible --class korvane 2>/dev/null)" ]; }
popup_open && fail "a window is open before the click"
"$korvane" --show-menu || fail "--show-menu failed"
wait_for 5 popup_open || fail "--show-menu opened no menu"
sleep 0.3
shot sni-show-menu
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --class korvane | head -n 1)")"
# No panel reserves room here: the bottom right corner of the screen.
[ $((X + WIDTH)) -ge 1020 ] && [ $((Y + HEIGHT)) -ge 764 ] ||
    fail "the menu stands at $X,$Y ($WIDTH x $HEIGHT), not at the corner"
xdotool key Escape
wait_for 5 bash -c "$(declare -f popup_open); ! popup_open" || fail "Escape did not close the menu"
[ "$(ask activate 900 750)" = activated ] || fail "Activate failed"
wait_for 5 popup_open || fail "activating the item opened no quick popup"
shot sni-popup
# The panel's tray counts as a tray: nothing stands in for the icon.
wait_for 3 grep -q "shows no system tray" "$work/korvane.log" &&
    fail "a StatusNotifierItem panel was taken for no tray: $(cat "$work/korvane.log")"

# The panel goes away (its watcher leaves the bus): the monitor window stands in.
kill "$host_pid"
wait_for 10 window_named "^ Korvane$" || fail "nothing stood in for the vanished panel"
grep -q "shows no system tray" "$work/korvane.log" || fail "the vanished panel was not said"
shot sni-vanished
echo "StatusNotifierItem: ok ($item)"
