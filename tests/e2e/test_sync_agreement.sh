#!/usr/bin/env bash
# "korvane --sync --query" with four servers at once, four chronyd on 127.0.0.11 to .14
# (each -x, so none touches the clock), .11 and .14 serving NTS as well. .11 and .14 get
# their own idea of the time with chronyc settime; .12 and .13 follow .11 over NTP, as
# real servers follow a common reference (settime takes whole seconds, so servers set one
# by one would differ by the time between the commands, far more than their intervals).
# Three a few seconds ahead and one an hour off: the hour is named and left out, and the
# difference is the three's. Two at +3 s and two at +3600 s: "do not agree", exit 1, and
# nothing is recorded.
set -uo pipefail
source "$(dirname "$0")/sync_common.sh"
source "$(dirname "$0")/ntp_server.sh"
require chronyd chronyc python3 openssl

port=$(free_udp_port)
nts_port=$(free_tcp_port)
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 -subj /CN=korvane-agreement \
    -addext "subjectAltName=IP:127.0.0.11,IP:127.0.0.14" 2>/dev/null ||
    fail "openssl made no certificate"
export SSL_CERT_FILE=$work/cert.pem

declare -A server_pid
# serve N [CONFIGURATION LINES...]: (re)starts the chronyd of 127.0.0.N.
serve() {
    local n=$1 folder=$work/$1
    shift
    [ -z "${server_pid[$n]:-}" ] || { kill "${server_pid[$n]}"; wait "${server_pid[$n]}" 2>/dev/null; }
    mkdir -p "$folder/dump"
    chmod 700 "$folder" "$folder/dump"
    { chrony_config "$folder" "$port" "127.0.0.$n" && printf '%s\n' "$@"; } >"$folder/chrony.conf"
    rm -f "$folder/chronyd.log"
    chronyd -d -x -U -f "$folder/chrony.conf" >"$folder/chronyd.log" 2>&1 &
    server_pid[$n]=$!
    pids+=($!)
    wait_for 10 grep -q "Disabled control of system clock" "$folder/chronyd.log" ||
        fail "chronyd on 127.0.0.$n did not start: $(cat "$folder/chronyd.log")"
    wait_for 10 control "$n" tracking || fail "chronyd on 127.0.0.$n does not answer"
}
nts() { printf '%s\n' "ntsport $nts_port" "ntsserverkey $work/key.pem" \
    "ntsservercert $work/cert.pem" "ntsdumpdir $work/$1/dump"; }
follow() { echo "server 127.0.0.$1 port $port iburst minpoll -6 maxpoll -6"; }
control() { local n=$1; shift; chronyc -h "$work/$n/chronyd.sock" "$@"; }
# The server's time minus this machine's, in seconds.
offset_of() {
    control "$1" tracking | sed -n \
        's/^System time *: \([0-9.]*\) seconds \(slow\|fast\) of NTP time$/\2 \1/p' |
        awk '{ print ($1 == "slow" ? $2 : -$2) }'
}
set_ahead() { control "$1" settime "$(date -d "+$2 sec" '+%b %d, %Y %H:%M:%S')" >/dev/null ||
    fail "settime refused by 127.0.0.$1"; }
# synced N TO: 127.0.0.N has taken over the time of 127.0.0.TO.
synced() {
    local mine theirs
    mine=$(offset_of "$1") && theirs=$(offset_of "$2") && [ -n "$mine" ] &&
        within "$mine" "$theirs" 0.0005
}
servers=("nts://127.0.0.11:$nts_port" "127.0.0.12:$port" "127.0.0.13:$port"
    "nts://127.0.0.14:$nts_port")
server_options=()
for server in "${servers[@]}"; do server_options+=(--server "$server"); done
expect_line() { grep -qxF -- "$1" <<<"$output" || fail "no line '$1' in:"$'\n'"$output"; }

serve 11 "$(nts 11)"
serve 14 "$(nts 14)"
set_ahead 11 3
set_ahead 14 3600
serve 12 "$(follow 11)"
serve 13 "$(follow 11)"
wait_for 20 synced 12 11 && wait_for 20 synced 13 11 || fail "12 and 13 did not follow 11"
expected=$(offset_of 11)
within "$expected" 3 1.1 || fail "127.0.0.11 runs $expected s ahead, expected about 3"

run_sync "${server_options[@]}" --query
[ "$status" = 0 ] || fail "exit status $status:"$'\n'"$output"
for server in "${servers[@]}"; do expect_line "Connecting to:  $server"; done
grep -qE "^  nts://127\.0\.0\.14:$nts_port: \+3[56][0-9][0-9]\.[0-9]{4} s, delay [0-9]+ ms$" \
    <<<"$output" || fail "no line for the hour-off server in:"$'\n'"$output"
grep -qE "^3 of 4 servers agree within [0-9] ms; nts://127\.0\.0\.14:$nts_port \(\+3[56][0-9][0-9]\.[0-9]{2} s\) is left out\.$" \
    <<<"$output" || fail "no agreement line in:"$'\n'"$output"
reported=$(reported_difference)
echo "korvane: $reported s by agreement, chronyd: $expected s"
within "$reported" "$expected" 0.005 || fail "korvane reported $reported s, chronyd $expected s"

# The agreeing servers and their count are kept for the fleet's metrics.
metrics=$(XDG_CONFIG_HOME="$work/config" "$korvane" --status --openmetrics --interval 0) ||
    fail "--status --openmetrics failed"
label=$(sed -n 's/^korvane_clock_sources_agreeing{server="\(.*\)"} 3$/\1/p' <<<"$metrics")
[ -n "$label" ] || fail "no agreeing count of 3 in:"$'\n'"$metrics"
for server in "${servers[@]:0:3}"; do
    grep -qF "$server" <<<"$label" || fail "$server missing from the label '$label'"
done
grep -qF "127.0.0.14" <<<"$label" && fail "the hour-off server is in the label '$label'"
grep -qx "korvane_clock_sources{server=\"$label\"} 4" <<<"$metrics" ||
    fail "no source count of 4 in:"$'\n'"$metrics"
if command -v promtool >/dev/null; then
    promtool check metrics <<<"$metrics" || fail "promtool refused:"$'\n'"$metrics"
fi

# Two against two: .13 follows .14 instead.
serve 13 "$(follow 14)"
wait_for 20 synced 13 14 || fail "13 did not follow 14"
rm -rf "$work/config"
run_sync "${server_options[@]}" --query
[ "$status" = 1 ] || fail "exit status $status, expected 1:"$'\n'"$output"
expect_line "The servers do not agree; the clock was not changed."
grep -q "^Difference" <<<"$output" && fail "a difference was reported:"$'\n'"$output"
metrics=$(XDG_CONFIG_HOME="$work/config" "$korvane" --status --openmetrics --interval 0) ||
    fail "--status --openmetrics failed"
grep -q "^korvane_clock" <<<"$metrics" && fail "a disagreement was recorded:"$'\n'"$metrics"
echo "sync by agreement against four chronyd: ok"
