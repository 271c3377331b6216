#!/usr/bin/env bash
# Started with "/sync" and synchronisation at start on, the program opens its
# synchronisation window, which asks a real NTP server on loopback (measuring only,
# never setting the clock), counts down and closes by itself.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
source "$(dirname "$0")/ntp_server.sh"
start_desktop
port=$(free_udp_port)
start_ntp_server $port

write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "TimeSyncOnStart=True" \
    "PreviousAutoSync=$(date +%Y-%m-%dT%H:%M:%S)" "TimeServer=127.0.0.1:$port"
"$korvane" /SYNC --no-set-clock >"$work/korvane.log" 2>&1 &
main=$!
pids+=($main)
title="^Korvane - Time Synchronization$"
wait_for 15 window_named "$title" || fail "no synchronisation window"
# The answer arrives within a second on loopback; the countdown then runs.
sleep 2
shot sync-window-answered
# Ten seconds of countdown after the answer, then the window closes by itself.
wait_for 20 bash -c "! xdotool search --onlyvisible --name '$title'" ||
    fail "the synchronisation window did not close by itself"
kill -0 $main || fail "the program ended with the window"
grep -q '^SyncLeft=' "$XDG_CONFIG_HOME/Korvane/Korvane.ini" || fail "the window's place was not stored"
echo "tray sync: ok (screenshots in $artifacts)"
