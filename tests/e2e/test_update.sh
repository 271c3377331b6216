#!/usr/bin/env bash
# The update check against a release folder on a loopback HTTPS server whose test
# certificate is trusted through SSL_CERT_FILE: a newer version is described with its
# notes, Yes starts the signed installer from a private folder and the program ends
# (without its exit prompt); a
# tampered installer is never started and the failure is told; a plain-http folder is
# refused without a request, and so is a redirect to plain http; the daily check at
# start-up offers the update by itself.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
for tool in minisign openssl python3; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
start_desktop

# The release folder, signed with a key pair made now.
site=$work/site/downloads
mkdir -p "$site" "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" \
    2>/dev/null || fail "no test certificate"
minisign -G -W -p "$work/release.pub" -s "$work/release.key" >/dev/null || fail "no key pair"
public_key=$(sed -n 2p "$work/release.pub")
marker=$work/installer-ran
printf '9.0' >"$site/korvane.ver"
printf 'Faster start.\r\nA clearer monitor.' >"$site/korvane.9.0.msg"
# The installer reports how it was started: its signals ignored and blocked, and the file
# it runs from (a script started through its descriptor reads itself from /dev/fd).
printf '#!/bin/sh\n{ grep -E "^Sig(Ign|Blk)" /proc/self/status; readlink -f "$0"; } >"%s"\n' \
    "$marker" >"$site/korvaneinstall.run"
minisign -S -s "$work/release.key" -m "$site/korvaneinstall.run" \
    -t "file:korvaneinstall.run version:9.0" >/dev/null || fail "signing failed"

python3 "$(dirname "$0")/https_server.py" "$work/site" "$work/cert.pem" "$work/key.pem" \
    "$work/port" "$work/requests.log" 2>"$work/server.log" &
pids+=($!)
wait_for 10 test -s "$work/port" || fail "the HTTPS server did not start"
port=$(cat "$work/port")
# A shared TMPDIR is never used for the installer: the private runtime folder is.
export SSL_CERT_FILE=$work/cert.pem TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime

# The message box's title, with the space the box adds.
box() { window_named "^ Korvane Update $"; }

# start NAME FOLDER [SETTING...]: starts the program with that release folder; the
# settings given come first, so they win over the usual ones.
start() {
    write_settings "${@:3}" "Defined=Yes" "ShowSplash=0" "ShowExitPrompt=False" "UpdateURL=$2" \
        "UpdatePublicKey=$public_key"
    "$korvane" >"$work/$1.log" 2>&1 &
    main=$!
    pids+=($main)
}

# check NAME FOLDER [SETTING...]: starts the program and picks "Check for new version";
# waits for the first message.
check() {
    start "$1" "$2" "VersionCheck=False" "${@:3}"
    wait_for 15 icon_window || fail "$1: the icon did not dock"
    open_menu
    xdotool key Up Up Up Return
    wait_for 15 box || fail "$1: no update message: $(cat "$work/$1.log")"
    sleep 0.5 # painted for the screenshot
}

# close_and_stop: answers the message and ends the program.
close_and_stop() {
    xdotool windowfocus --sync "$(box)" key Return
    kill $main
    wait $main
}

# A newer version: its description with the notes; Yes runs the installer, and the
# program ends, its exit prompt on.
check genuine "https://127.0.0.1:$port/Downloads" "ShowExitPrompt=True"
shot update-description
xdotool windowfocus --sync "$(box)" key alt+y
wait_for 15 test -s "$marker" || fail "the installer did not run: $(cat "$work/genuine.log")"
installer=$(sed -n 3p "$marker")
[[ $installer == "$work/runtime/korvane-update-"*/korvaneinstall.run ]] ||
    fail "the installer ran from $installer"
[ "$(stat -c %a "${installer%/*}")" = 700 ] || fail "the installer's folder is not private"
[ "$(sed -n 1,2p "$marker" | tr -d '\t')" = $'SigBlk:0000000000000000\nSigIgn:0000000000000000' ] ||
    fail "the installer started with signals ignored or blocked: $(cat "$marker")"
wait_for 10 bash -c "! kill -0 $main" || fail "the program did not end for the installer"

# A tampered installer: never started, deleted, and the failure is told.
rm -f "$marker"
kept=$(find "$work/runtime" -name korvaneinstall.run)
printf '# changed\n' >>"$site/korvaneinstall.run"
check tampered "https://127.0.0.1:$port/downloads"
xdotool windowfocus --sync "$(box)" key alt+y
wait_for 15 grep -q "the installer is not started" "$work/tampered.log" ||
    fail "the tampered installer was not refused: $(cat "$work/tampered.log")"
wait_for 10 box || fail "no failure message"
sleep 0.5 # painted for the screenshot
shot update-failed
[ ! -e "$marker" ] || fail "the tampered installer ran"
[ "$(find "$work/runtime" -name korvaneinstall.run)" = "$kept" ] || fail "the tampered installer was kept"
kill -0 $main || fail "the program ended without an installer"
close_and_stop

# A plain-http folder is refused before anything is asked.
requests=$(wc -l <"$work/requests.log")
check plain "http://127.0.0.1:$port/downloads"
shot update-plain-http
grep -q "only https addresses are fetched" "$work/plain.log" || fail "plain http was not refused"
[ "$(wc -l <"$work/requests.log")" = "$requests" ] || fail "plain http reached the server"
close_and_stop

# A redirect from https to plain http counts as a failed fetch.
check redirect "https://127.0.0.1:$port/to-http/downloads"
grep -q "to-http/downloads/korvane.ver failed: redirected to an address that is not https" \
    "$work/redirect.log" ||
    fail "the redirect to plain http was followed: $(cat "$work/redirect.log")"
[ ! -e "$marker" ] || fail "an installer ran"
close_and_stop

# The daily check runs at start-up without being asked, offers the update and records
# the day; No leaves the program running.
start daily "https://127.0.0.1:$port/downloads" "VersionCheck=True"
wait_for 15 box || fail "the daily check did not offer the update: $(cat "$work/daily.log")"
[ -n "$(setting UpdateCheckLast)" ] || fail "the daily check was not recorded"
xdotool windowfocus --sync "$(box)" key alt+n
wait_for 5 bash -c "$(declare -f window_named box); ! box" || fail "the question stayed"
kill -0 $main || fail "No ended the program"
echo "update: ok (screenshots in $artifacts)"
