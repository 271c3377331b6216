#!/usr/bin/env bash
# "korvane --sync --server nts://localhost:PORT --query" against chronyd serving Network
# Time Security on loopback, a few seconds ahead: the difference matches chronyd's own
# figure, also when forged datagrams (a plain reply, a changed byte, no Authenticator, an
# earlier reply) come first through a relay: they are ignored and the authentic reply
# counts. Then what must fail safely, each with its cause named and exit status 1: a
# key-exchange server that closes at once (which once ended the program with SIGPIPE),
# one without the ALPN protocol or refusing it with an alert, a certificate for another
# name and one not trusted, and a port where nothing listens, each with its advice.
# Queries only: the clock is never set.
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

serve proxy 127.0.0.2 "$port" none
for attempt in 1 2 3; do
    run_sync --server "nts://localhost:$nts_port" --query
    expect_run 0 "Key exchange with localhost done (AES-SIV-CMAC-256)"
    expect_run 0 "Reply authenticated with NTS"
    reported=$(reported_difference)
    echo "korvane over NTS: $reported s, chronyd: $expected s"
    within "$reported" "$expected" 0.003 && break
    [ $attempt = 3 ] && fail "korvane reported $reported s, chronyd $expected s"
done
stop_peer

# The second run through the relay also meets the reply to the first run's request.
serve proxy 127.0.0.2 "$port" forge
for run in 1 2; do
    run_sync --server "nts://localhost:$nts_port" --query
    expect_run 0 "Ignored a reply that does not authenticate"
    expect_run 0 "Reply authenticated with NTS"
    within "$(reported_difference)" "$expected" 0.05 ||
        fail "korvane reported $(reported_difference) s, chronyd $expected s"
done
stop_peer

serve close
for run in 1 2 3; do
    run_sync --server "nts://127.0.0.1:$peer_port" --query
    expect_run 1 "NTS error (TLS): the server closed the connection during the handshake"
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

serve alert "$work/chrony/cert.pem" "$work/chrony/key.pem" 120
run_sync --server "nts://localhost:$peer_port" --query
expect_run 1 "NTS error (key exchange): the server did not agree to ntske/1"

unset SSL_CERT_FILE
run_sync --server "nts://localhost:$nts_port" --query
expect_run 1 "NTS error (certificate): self-signed certificate"
expect_run 1 "ERROR:  The certificate of localhost (TCP port $nts_port) was not accepted."

# Nothing listens: the advice names the server and its port, not a time-out.
closed_port=$(free_tcp_port)
run_sync --server "nts://127.0.0.1:$closed_port" --query
expect_run 1 "ERROR:  127.0.0.1 (TCP port $closed_port) did not take the connection."
echo "sync over NTS against chronyd: ok"
