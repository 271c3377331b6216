#!/usr/bin/env bash
# "korvane --sync --query" against a scripted server on loopback that sends what a
# sound server never would: kiss-o'-death, leap indicator 3, a reply to another
# request, a reply from another port, a short packet before the reply; and against a
# closed port.
set -uo pipefail
source "$(dirname "$0")/sync_common.sh"
require python3
responder="$(dirname "$0")/sntp_responder.py"

# serve MODE [ADDRESS]: starts the responder and sets $port.
serve() {
    rm -f "$work/port"
    python3 "$responder" "$1" "$work/port" "${2:-127.0.0.1}" &
    pids+=($!)
    wait_for 10 test -s "$work/port" || fail "the responder did not start"
    port=$(cat "$work/port")
}

expect_run() { # EXIT_STATUS LINE: the last run ended so and printed LINE
    [ "$status" = "$1" ] || fail "exit status $status, expected $1; output:"$'\n'"$output"
    grep -qxF -- "$2" <<<"$output" || fail "no line '$2' in:"$'\n'"$output"
}

serve kiss
run_sync --server "127.0.0.1:$port" --query
expect_run 1 "Server refused the request - kiss code DENY"

serve leap3
run_sync --server "127.0.0.1:$port" --query
expect_run 1 "Server's clock is not synchronized (leap indicator 3)"

# A datagram of another size is logged and passed over: the reply after it counts.
serve short-first
run_sync --server "127.0.0.1:$port" --query
expect_run 0 "Invalid reply - expected 48 bytes, Received 47 bytes"
within "$(reported_difference)" 2.0 0.05 || fail "difference $(reported_difference), expected +2"
# A query says right after the difference that it left the clock alone.
after=$(grep -A1 "^Difference/adjustment to computer's clock: " <<<"$output" | tail -n 1)
[ "$after" = "The clock was not changed (measuring only)." ] ||
    fail "no measuring-only line after the difference:"$'
'"$output"

serve wrong-originate
run_sync --server "127.0.0.1:$port" --query
expect_run 1 "Ignored a reply that does not answer the request sent"
# The console's own advice: nothing to click on, the command to run again.
expect_run 1 "Make sure this computer is connected to the Internet and that no firewall blocks UDP port $port,"
! grep -q '"Retry"' <<<"$output" || fail "the console was told to click on Retry:"$'\n'"$output"

# The kernel drops the reply from the other port: only the sound one counts.
serve wrong-sender
run_sync --server "127.0.0.1:$port" --query
expect_run 0 "Connecting to:  127.0.0.1:$port"
within "$(reported_difference)" 2.0 0.05 || fail "difference $(reported_difference), expected +2"
# The measurement is kept for the metrics.
grep -qxF "LastSyncServer=127.0.0.1:$port" "$work/config/Korvane/Korvane.ini" ||
    fail "the measurement was not kept:"$'\n'"$(cat "$work/config/Korvane/Korvane.ini")"

# Containers often run without an IPv6 loopback; the address form is tested regardless.
if python3 -c 'import socket; socket.socket(socket.AF_INET6, socket.SOCK_DGRAM).bind(("::1", 0))' \
    2>/dev/null; then
    loopback="[::1]"
    serve sound ::1
    run_sync --server "$loopback:$port" --query
    expect_run 0 "Connecting to:  $loopback:$port"
    within "$(reported_difference)" 2.0 0.05 || fail "difference $(reported_difference), expected +2"
else
    echo "no IPv6 loopback here: the IPv6 exchange is left out"
    loopback=127.0.0.1
    serve sound
fi

# Nothing listens on the port any more: the kernel reports the refusal at once.
kill "${pids[-1]}" && wait "${pids[-1]}" 2>/dev/null
run_sync --server "$loopback:$port" --query
expect_run 1 "Error: Connection refused (111)"

# A malformed server is refused on the command line, naming what is wrong.
run_sync --server "[::1" --query
expect_run 2 'korvane: --server [::1: the "[" before the IPv6 address is never closed'
run_sync --server "127.0.0.1:99999" --query
expect_run 2 "korvane: --server 127.0.0.1:99999: port 99999 is outside 1 to 65535"
echo "sync against the scripted server: ok"
