#!/usr/bin/env bash
# "korvane --sync --query" against chronyd serving on loopback at a private port, a few
# seconds ahead of this machine: the difference korvane reports matches chronyd's own
# figure within a millisecond. chronyd runs with -x and never touches the clock.
set -uo pipefail
source "$(dirname "$0")/sync_common.sh"
source "$(dirname "$0")/ntp_server.sh"
require chronyd chronyc python3

port=$(free_udp_port)
start_ntp_server "$port"
chronyc() { ntp_control "$@"; }
wait_for 10 chronyc tracking || fail "chronyd does not answer its command socket"

# chronyd's idea of the time jumps 3 s (give or take the seconds' rounding) ahead.
chronyc settime "$(date -d '+3 sec' '+%H:%M:%S')" >/dev/null || fail "settime refused"
tracking=$(chronyc tracking) || fail "no tracking figures"
expected=$(sed -n 's/^System time *: \([0-9.]*\) seconds \(slow\|fast\) of NTP time$/\2 \1/p' \
    <<<"$tracking" | awk '{ print ($1 == "slow" ? $2 : -$2) }')
[ -n "$expected" ] || fail "no offset in chronyc tracking:"$'\n'"$tracking"
within "$expected" 3 1.1 || fail "chronyd runs $expected s ahead, expected about 3"

# A scheduling delay on a busy machine makes one exchange asymmetric by milliseconds;
# agreement in one of three exchanges shows the measurement itself is right.
for attempt in 1 2 3; do
    run_sync --server "127.0.0.1:$port" --query
    [ "$status" = 0 ] || fail "exit status $status:"$'\n'"$output"
    reported=$(reported_difference)
    echo "korvane: $reported s, chronyd: $expected s"
    within "$reported" "$expected" 0.001 && break
    [ $attempt = 3 ] && fail "korvane reported $reported s, chronyd $expected s"
done
grep -q "^Server's current date/time: " <<<"$output" || fail "no server time in:"$'\n'"$output"

# The measurement is kept for the fleet metrics, and promtool reads them.
metrics=$(XDG_CONFIG_HOME="$work/config" "$korvane" --status --openmetrics --interval 0) ||
    fail "--status --openmetrics failed"
offset=$(sed -n 's/^korvane_clock_offset_seconds{server="127.0.0.1:'"$port"'"} //p' <<<"$metrics")
[ -n "$offset" ] || fail "no clock offset in:"$'\n'"$metrics"
within "$offset" "$reported" 0.0006 || fail "metrics offset $offset, reported $reported"
if command -v promtool >/dev/null; then
    promtool check metrics <<<"$metrics" || fail "promtool refused:"$'\n'"$metrics"
fi
echo "sync against chronyd: ok"
