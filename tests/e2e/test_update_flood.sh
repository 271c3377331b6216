#!/usr/bin/env bash
# "Check for new version" against a hostile HTTPS server in a process of its own that
# floods as fast as loopback allows: header lines without end, and a body without end.
# The tray program's peak resident memory stays under 100 MiB, the server sees the
# connection closed within 15 s, and the check reports the failure.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
for tool in openssl python3; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
start_desktop

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" \
    2>/dev/null || fail "no test certificate"
events=$work/events.log
touch "$events"
python3 "$(dirname "$0")/hostile_https_server.py" "$work/cert.pem" "$work/key.pem" \
    "$work/port" "$events" 2>"$work/server.log" &
pids+=($!)
wait_for 10 test -s "$work/port" || fail "the hostile server did not start"
port=$(cat "$work/port")
export SSL_CERT_FILE=$work/cert.pem

peak_limit_kb=$((100 * 1024))
for flood in flood-headers endless; do
    write_settings "Defined=Yes" "ShowSplash=0" "ShowExitPrompt=False" "VersionCheck=False" \
        "UpdateURL=https://127.0.0.1:$port/$flood"
    "$korvane" >"$work/$flood.log" 2>&1 &
    main=$!
    pids+=($main)
    wait_for 15 icon_window || fail "$flood: the icon did not dock"
    open_menu
    xdotool key Up Up Up Return
    # The server holds a connection for 30 s at most, and says how it ended.
    ended="^/$flood/korvane.ver (closed-by-client|held) "
    wait_for 40 grep -Eq "$ended" "$events" || fail "$flood: the server never saw the request end"
    read -r _ how seconds sent < <(grep -E "$ended" "$events")
    wait_for 15 window_named "^ Korvane Update $" ||
        fail "$flood: no failure message: $(cat "$work/$flood.log")"
    peak_kb=$(awk "/^VmHWM:/ { print \$2 }" "/proc/$main/status")
    kill -0 $main || fail "$flood: the program ended: $(cat "$work/$flood.log")"
    echo "$flood: peak resident memory $((peak_kb / 1024)) MiB; connection $how after $seconds s, $sent bytes sent"
    [ "$how" = closed-by-client ] || fail "$flood: the connection was still open after $seconds s"
    awk -v s="$seconds" 'BEGIN { exit !(s < 15) }' || fail "$flood: closed only after $seconds s"
    [ "$peak_kb" -lt "$peak_limit_kb" ] || fail "$flood: peak resident memory $peak_kb kB"
    grep -q "$flood/korvane.ver failed" "$work/$flood.log" ||
        fail "$flood: the failure was not logged: $(cat "$work/$flood.log")"
    kill $main
    wait $main
done
echo "update flood: ok"
