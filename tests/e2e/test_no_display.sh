#!/usr/bin/env bash
# Without a display the tray program says so in one line ("korvane: ...") and exits 1,
# also when X11 was chosen explicitly (QT_QPA_PLATFORM=xcb), where Qt itself would abort.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/common.sh"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A display number with no server behind it.
display=:4711
[ -e /tmp/.X11-unix/X4711 ] && exit 77

expect_refusal() { # environment assignments...
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 20 "$korvane" \
        >"$work/out" 2>"$work/err"
    local status=$?
    [ $status -eq 1 ] || fail "exit status $status with $*: $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "not one line with $*: $(cat "$work/err")"
    grep -q '^korvane: ' "$work/err" || fail "not named as korvane with $*: $(cat "$work/err")"
}
expect_refusal
expect_refusal DISPLAY=$display
expect_refusal QT_QPA_PLATFORM=xcb DISPLAY=$display
expect_refusal QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=wayland-4711 DISPLAY=$display
expect_refusal QT_QPA_PLATFORM=xcb:nograb WAYLAND_DISPLAY=wayland-4711
echo "no display: ok"
