#!/usr/bin/env bash
# Korvane in a Wayland session: weston (headless) with XWayland, and on a private session
# bus a scripted StatusNotifierItem panel and a scripted desktop portal offering global
# shortcuts. The tray program picks XWayland itself (no QT_QPA_PLATFORM given) and binds
# Ctrl+Shift+C through the portal; the item registers, the portal's activation shows and
# hides the monitor window, which asks for its place at the bottom of the screen, the
# quick popup and the alert balloon appear, the options dialog opens; the exit releases
# the shortcut, and with the option off nothing is bound and --toggle-monitor serves.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
for tool in weston Xwayland weston-screenshooter dbus-daemon xdotool xwininfo xprop; do
    command -v $tool >/dev/null || exit 77
done
/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || exit 77
unset QT_QPA_PLATFORM DISPLAY

# XWayland starts with weston; its display number comes from weston's log. --use-pixman
# draws the picture (the default renderer draws nothing) and --debug lets
# weston-screenshooter take pictures of what weston composes.
socket=korvane-$$
weston --backend=headless-backend.so --use-pixman --xwayland --socket=$socket --width=1280 \
    --height=800 --idle-time=0 --debug >"$work/weston.log" 2>&1 &
pids+=($!)
wait_for 10 grep -q "xserver listening on display" "$work/weston.log" ||
    { echo "FAIL: weston did not start: $(cat "$work/weston.log")" >&2; exit 1; }
export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
export DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
wait_for 10 xdotool getdisplaygeometry || fail "XWayland did not answer"
mkdir "$work/shots"
shot() {
    (cd "$work/shots" && timeout 10 weston-screenshooter >/dev/null 2>&1) &&
        mv "$work/shots"/*.png "$artifacts/$1.png" 2>/dev/null
}

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
wait_for 10 test -s "$work/bus" || fail "no private session bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")

# start_peer NAME SCRIPT FD_IN FD_OUT: a scripted peer answering one line per command.
start_peer() {
    mkfifo "$work/to-$1" "$work/from-$1"
    /usr/bin/python3 "$(dirname "$0")/$2" <"$work/to-$1" >"$work/from-$1" 2>"$work/$1.log" &
    pids+=($!)
    eval "exec $3>\"$work/to-$1\" $4<\"$work/from-$1\""
    local ready
    read -r -t 10 -u "$4" ready && [ "$ready" = ready ] || fail "$1 did not start"
}
ask() { # FD_IN FD_OUT command -> the peer's one-line answer
    local in=$1 out=$2 reply
    shift 2
    echo "$*" >&"$in"
    read -r -t 15 -u "$out" reply || fail "no answer to '$*'"
    echo "$reply"
}
start_peer panel sni_host.py 5 6
panel_pid=${pids[-1]}
start_peer portal portal_host.py 7 8
panel() { ask 5 6 "$@"; }
portal() { ask 7 8 "$@"; }

write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=0" \
    "ShowCPU=1" "ShowPhysMem=1" "LevelPhysMem=1" "MonitorLevels=True" "UseHotkey=True" \
    "ShowQuickDisplay=True"
"$korvane" >"$work/korvane.log" 2>&1 &
pids+=($!)
main=$!

[ "$(panel wait-item)" != none ] || fail "no item registered: $(cat "$work/korvane.log")"
monitor_window() { window_named "^ Korvane$"; }
grep -q 'platform plugin "wayland"' "$work/korvane.log" &&
    fail "Qt looked for its Wayland platform: $(cat "$work/korvane.log")"

# The desktop's shortcut service: Ctrl+Shift+C bound while the option is on, its
# activation toggling the monitor window.
bound=$(portal wait-bound)
[ "$bound" = "bound CTRL+SHIFT+c CTRL+SHIFT+c|Show or hide the monitor window" ] ||
    fail "hotkey not bound: $bound; $(cat "$work/korvane.log")"
monitor_window && fail "the monitor window opened before the shortcut"
portal activate >/dev/null
wait_for 5 monitor_window || fail "the shortcut did not show the monitor window: $(cat "$work/korvane.log")"
monitor=$(monitor_window)
# weston's window manager places X windows itself and knows no "above" state (GNOME's
# and KDE's do both): what is checked is that the program asked for its place at the
# bottom of the screen.
eval "$(xprop -id "$monitor" WM_NORMAL_HINTS |
    awk '/user specified location/ {sub(",", ""); print "ASKED_Y=" $5}
         /user specified size/ {print "ASKED_HEIGHT=" $6}')"
[ "$((ASKED_Y + ASKED_HEIGHT))" -ge 700 ] ||
    fail "the monitor window asked for $ASKED_Y + $ASKED_HEIGHT, not the bottom of the screen"
sleep 1
shot wayland-monitor
portal activate >/dev/null
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^ Korvane$'" ||
    fail "the shortcut did not hide the monitor window"

# The panel's activation opens the quick popup; the memory level brings the alert balloon.
[ "$(panel activate 1200 790)" = activated ] || fail "Activate failed"
wait_for 5 window_named "^Korvane quick popup$" || fail "activating the item opened no popup"
wait_for 10 window_named "^Computer Threshold Violations$" || fail "no alert balloon"
shot wayland-popup-balloon

# The options dialog, opened through the control socket (it takes its full size once
# weston has framed it).
"$korvane" --show-options || fail "--show-options failed"
wait_for 10 window_named "^ Korvane Options$" || fail "--show-options opened no dialog"
sleep 2
shot wayland-options

# Ending the program closes the shortcut session; with the option off the next run binds
# nothing, and --toggle-monitor still reaches it.
kill -TERM $main
[ "$(portal wait-unbound)" = unbound ] || fail "the shortcut stayed bound after the exit"
wait_for 10 bash -c "! kill -0 $main" || fail "SIGTERM did not end the program"
write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=0" \
    "ShowCPU=1" "UseHotkey=False"
"$korvane" >>"$work/korvane.log" 2>&1 &
pids+=($!)
second=$!
wait_for 15 "$korvane" --toggle-monitor || fail "--toggle-monitor did not reach the program"
wait_for 5 monitor_window || fail "--toggle-monitor did not show the monitor window"
events=$(portal events)
[ "$events" = "CreateSession Bind:CTRL+SHIFT+c Close" ] ||
    fail "the portal was asked for more with the option off: $events"

# Without a panel the monitor window stands in for the tray as an ordinary window, which
# weston frames with wide shadows: its client area still holds all its rows.
kill -TERM "$panel_pid"
wait_for 10 bash -c "! dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetNameOwner string:org.kde.StatusNotifierWatcher >/dev/null 2>&1" ||
    fail "the panel did not go"
kill -TERM $second
wait_for 10 bash -c "! kill -0 $second" || fail "SIGTERM did not end the second run"
write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=0" \
    "UseHotkey=False" "ShowCPU=1" "ShowPhysMem=1" "ShowVirtMem=1" "ShowCDrive=1" \
    "ShowNetIn=1"
"$korvane" >>"$work/korvane.log" 2>&1 &
pids+=($!)
wait_for 15 monitor_window || fail "no stand-in monitor window: $(cat "$work/korvane.log")"
sleep 1
shot wayland-stand-in
eval "$(xwininfo -id "$(monitor_window)" | awk '/^  Width:/ {print "W=" $2} /^  Height:/ {print "H=" $2}')"
# The fifth row's bar ends at 3885 x 1455 twips, 259 x 97 pixels at 96 DPI.
[ "$W" -ge 263 ] && [ "$H" -ge 101 ] ||
    fail "the stand-in monitor window is ${W}x${H} pixels, too small for its five rows"
echo "Wayland session: ok"
