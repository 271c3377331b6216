#!/usr/bin/env bash
# Started with "/sync" and an NTS server whose key-exchange port refuses the connection,
# the synchronisation window takes the time-out's path: the advice names the server and
# its port, and Retry, Settings and the retry countdown stay (seen in the screenshot; the
# window's logic is tested in tests/timesync). The clock is never set.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
start_desktop

# A TCP port on loopback that nothing listens on now.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "TimeSyncOnStart=True" \
    "PreviousAutoSync=$(date +%Y-%m-%dT%H:%M:%S)" "TimeServer=nts://127.0.0.1:$port"
"$korvane" /SYNC --no-set-clock >"$work/korvane.log" 2>&1 &
main=$!
pids+=($main)
title="^Korvane - Time Synchronization$"
wait_for 15 window_named "$title" || fail "no synchronisation window"
sleep 2 # the refusal comes at once; the countdown then runs
shot tray-sync-nts-refused
window_named "$title" >/dev/null || fail "the window closed after the refusal"
kill -0 $main || fail "the program ended: $(cat "$work/korvane.log")"
echo "tray sync with a refused key exchange: ok (screenshot in $artifacts)"
