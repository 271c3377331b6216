#!/usr/bin/env bash
# "korvane --sync --server nts://localhost:PORT --query" against chronyd serving Network
# Time Security on loopback, a few seconds ahead: the difference matches chronyd's own
# figure. Then what must fail safely, each with its cause named and exit status 1: a
# certificate for another name, a key exchange without the ALPN protocol, and replies
# through a relay that changes a byte, removes the Authenticator or replays an earlier
# reply. Queries only: the clock is never set.
set -uo pipefail
source "$(dirname "$0")/sync_common.sh"
source "$(dirname "$0")/ntp_server.sh"
require chronyd chronyc python3 openssl
peer="$(dirname "$0")/nts_peer.py"

port=$(free_udp_port)
nts_port=$(free_tcp_port)
# The key exchange sends the NTP half to 127.0.0.2, where the relay stands.
start_nts_server "$port" "$nts_port" 127.0.0.2
export SSL_CERT_FILE=$work/chrony/cert.pem
chronyc() { ntp_control "$@"; }
wait_for 10 chronyc tracking || fail "chronyd does not answer its command socket"
chronyc settime "$(date -d '+3 sec' '+%H:%M:%S')" >/dev/null || fail "settime refused"
expected=$(chronyc tracking | sed -n \
    's/^System time *: \([0-9.]*\) seconds \(slow\|fast\) of NTP time$/\2 \1/p' |
    awk '{ print ($1 == "slow" ? $2 : -$2) }')
[ -n "$expected" ] || fail "no offset from chronyc tracking"

expect_run() { # EXIT_STATUS LINE: the last run ended so and printed LINE
    [ "$status" = "$1" ] || fail "exit status $status, expected $1; output:"$'\n'"$output"
    grep -qxF -- "$2" <<<"$output" || fail "no line '$2' in:"$'\n'"$output"
}

# serve MODE ARGS...: starts a scripted peer and sets $peer_port.
serve() {
    rm -f "$work/peer_port"
    python3 "$peer" "$1" "$work/peer_port" "${@:2}" &
    pids+=($!)
    wait_for 10 test -s "$work/peer_port" || fail "the $1 peer did not start"
    peer_port=$(cat "$work/peer_port")
}
stop_peer() { kill "${pids[-1]}" 2>/dev/null; wait "${pids[-1]}" 2>/dev/null; unset 'pids[-1]'; }

serve proxy 127.0.0.2 "$port" pass
for attempt in 1 2 3; do
    run_sync --server "nts://localhost:$nts_port" --query
    expect_run 0 "Authenticated with NTS (AES-SIV-CMAC-256), certificate for localhost"
    reported=$(reported_difference)
    echo "korvane over NTS: $reported s, chronyd: $expected s"
    within "$reported" "$expected" 0.003 && break
    [ $attempt = 3 ] && fail "korvane reported $reported s, chronyd $expected s"
done
stop_peer

for action in flip strip replay; do
    serve proxy 127.0.0.2 "$port" "$action"
    [ "$action" = replay ] && run_sync --server "nts://localhost:$nts_port" --query
    run_sync --server "nts://localhost:$nts_port" --query
    case $action in
    flip) cause="its NTS Authenticator does not verify" ;;
    strip) cause="it carries no NTS Authenticator" ;;
    replay) cause="its Unique Identifier does not match the request" ;;
    esac
    expect_run 1 "NTS error (authentication): rejected the reply: $cause"
    grep -q "^Difference" <<<"$output" && fail "a $action reply was used:"$'\n'"$output"
    stop_peer
done

mkdir -p "$work/other"
make_certificate time.example.org "$work/other"
cat "$work/other/cert.pem" >>"$SSL_CERT_FILE"
serve tls "$work/other/cert.pem" "$work/other/key.pem" ntske/1
run_sync --server "nts://localhost:$peer_port" --query
expect_run 1 "NTS error (certificate): hostname mismatch"

serve tls "$work/chrony/cert.pem" "$work/chrony/key.pem" -
run_sync --server "nts://localhost:$peer_port" --query
expect_run 1 "NTS error (key exchange): the server did not agree to ntske/1"

unset SSL_CERT_FILE
run_sync --server "nts://localhost:$nts_port" --query
expect_run 1 "NTS error (certificate): self-signed certificate"
echo "sync over NTS against chronyd: ok"
