# Shared by the accessibility scripts: a private session bus with the AT-SPI bus on it,
# Qt's bridge switched on, and a screen reader's view of the tree (atspi_client.py)
# answering one line per question. Source it after desktop.sh and call
# start_atspi_desktop.

atspi_available() {
    command -v dbus-daemon >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] &&
        /usr/bin/python3 -c 'import pyatspi' 2>/dev/null
}

start_atspi() {
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 10 test -s "$work/bus" || fail "no private session bus"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
    pids+=($!)
    wait_for 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress || fail "the AT-SPI bus did not start: $(cat "$work/atspi.log")"
    # Qt reports to the AT-SPI bus without a desktop asking it to.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    unset NO_AT_BRIDGE
    mkfifo "$work/to-reader" "$work/from-reader"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_client.py" <"$work/to-reader" \
        >"$work/from-reader" 2>"$work/reader.log" &
    pids+=($!)
    exec 5>"$work/to-reader" 6<"$work/from-reader"
    local ready
    read -r -t 15 -u 6 ready && [ "$ready" = ready ] || fail "the reader did not start"
}

# The desktop with its window manager and the AT-SPI bus; the test is skipped (77)
# where openbox or the AT-SPI packages are missing.
start_atspi_desktop() {
    command -v openbox >/dev/null && atspi_available || exit 77
    start_desktop
    start_window_manager
    start_atspi
}

# read_tree COMMAND...: the reader's one-line answer.
read_tree() {
    echo "$*" >&5
    local reply
    read -r -t 30 -u 6 reply || fail "the reader did not answer '$*': $(cat "$work/reader.log")"
    echo "$reply"
}
