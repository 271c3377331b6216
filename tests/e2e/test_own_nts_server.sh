#!/usr/bin/env bash
# A Network Time Security server of the user's own, entered in the options dialog with
# the keys alone: "Your NTS servers" stands beside the public group, Enter on its "Add…"
# asks for HOST[:PORT] (checked as it is typed), and Apply chooses the server and keeps
# it in OwnNtsServers; its details name "(your own)" as the operator.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v openbox >/dev/null || exit 77
start_desktop
start_window_manager

dialog_window() { window_named "^ Korvane Options$"; }
entry_window() { window_named "^Your NTS server$"; }
keys() { # into the window $1, with time for it to follow
    xdotool windowactivate --sync "$1" key --delay 150 "${@:2}"
    sleep 0.5
}

write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=0" "ShowCPU=1" \
    "TimeServer=127.0.0.1:10123"
"$korvane" >"$work/korvane.log" 2>&1 &
main=$!
pids+=($main)
wait_for 15 icon_window || fail "the icon did not dock"
open_menu
xdotool key Up Up Up Up Up Up Return # Select Time Server: the tree in hand
wait_for 10 dialog_window || fail "Select Time Server did not open the dialog"
sleep 1
# The tree finds a node by its first letters; "Add…" is the group's first entry.
xdotool windowactivate --sync "$(dialog_window)" type --delay 60 "Your"
keys "$(dialog_window)" Right Down Return
wait_for 5 entry_window || fail "Enter on Add… asked for no server"
entry=$(entry_window)
xdotool type --delay 60 "localhost:4461"
sleep 0.5
shot own-nts-entry
keys "$entry" Return
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Your NTS server$'" ||
    fail "Enter did not take the server"
sleep 0.5
shot own-nts-chosen
keys "$(dialog_window)" alt+a

[ "$(setting TimeServer)" = nts://localhost:4461 ] ||
    fail "the server was not chosen: '$(setting TimeServer)'"
[ "$(setting OwnNtsServers)" = nts://localhost:4461 ] ||
    fail "the server was not kept: '$(setting OwnNtsServers)'"
keys "$(dialog_window)" Escape
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^ Korvane Options$'" ||
    fail "Escape did not close the dialog"
echo "own NTS server: ok (screenshots in $artifacts)"
