#!/usr/bin/env bash
# Started with "/sync" and an NTS server whose key exchange accepts the connection and
# closes it at once, the tray program's start-up synchronisation survives it: OpenSSL's
# alert then meets a reset connection, which once ended the program with SIGPIPE. The
# update check, whose network code would hide that, stays off.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
start_desktop

python3 "$(dirname "$0")/nts_peer.py" close "$work/peer_port" "$work/closed" &
pids+=($!)
wait_for 10 test -s "$work/peer_port" || fail "the key-exchange peer did not start"
write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "TimeSyncOnStart=True" \
    "PreviousAutoSync=$(date +%Y-%m-%dT%H:%M:%S)" "TimeServer=nts://127.0.0.1:$(cat "$work/peer_port")"
"$korvane" /SYNC --no-set-clock >"$work/korvane.log" 2>&1 &
main=$!
pids+=($main)
wait_for 20 test -s "$work/closed" || fail "the program never reached the key exchange"
# The exchange's thread ends once OpenSSL has written its alert into the reset connection.
wait_for 15 bash -c "! grep -qsx korvane-tls /proc/$main/task/*/comm" ||
    fail "the key exchange did not end"
if ! kill -0 $main 2>/dev/null; then
    wait $main
    fail "the program ended with status $? during the key exchange: $(cat "$work/korvane.log")"
fi
wait_for 10 window_named "^Korvane - Time Synchronization$" || fail "no synchronisation window"
shot tray-sync-peer-gone
echo "tray sync with a key-exchange server that closes at once: ok (screenshot in $artifacts)"
