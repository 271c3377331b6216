#!/usr/bin/env bash
# Korvane with the keyboard alone, the focus followed as a screen reader follows it
# (AT-SPI): `korvane --show-menu` opens the tray menu, whose access keys open the options
# dialog; on each page Tab goes round every control once and comes back (the time-server
# page's controls included) and Ctrl+Tab turns the page; the monitor window opens the
# menu on Shift+F10 and on the Menu key; the About box's links are reached by Tab.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/desktop.sh"
source "$(dirname "$0")/atspi.sh"
start_atspi_desktop

# No quick popup: the pointer stays where it is, but a menu test never waits on a hover.
write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowStatsAtStartup=0" \
    "ShowCPU=1" "ShowQuickDisplay=False" "ShowExitPrompt=False" "TimeServer=127.0.0.1:10123"
"$korvane" >"$work/korvane.log" 2>&1 &
pids+=($!)
main=$!
wait_for 15 icon_window || fail "the icon did not dock"

# keys_to_menu KEYS...: the tray menu is open (a further window of ours), then the keys.
menu_then() {
    wait_for 5 menu_open || fail "the menu did not open"
    sleep 0.3
    shot "$1"
    shift
    xdotool key --delay 200 "$@"
}

"$korvane" --show-menu || fail "--show-menu failed"
menu_then keys-show-menu o d
[ "$(read_tree wait-window '^ Korvane Options$' 10)" = found ] ||
    fail "the menu's keys did not open the options dialog"
xdotool windowactivate --sync "$(window_named '^ Korvane Options$')"

# next_focus PREVIOUS: the focus after one more Tab, once it has moved.
next_focus() {
    local deadline=$((SECONDS + 5)) now
    xdotool key Tab
    while :; do
        now=$(read_tree focused)
        [ "$now" != "$1" ] && { echo "$now"; return; }
        [ $SECONDS -lt $deadline ] || { echo "$now"; return; }
        sleep 0.1
    done
}
# round NAME: Tab from the focused control until the focus comes back to it; each
# control once, and back within 40 keys.
round() {
    local first current seen=() control
    first=$(read_tree focused)
    current=$first
    for _ in $(seq 40); do
        current=$(next_focus "$current")
        [ "$current" = "$first" ] && { printf '%s\n' "${seen[@]}"; return 0; }
        for control in "${seen[@]}"; do
            [ "$control" != "$current" ] || fail "$1: $current has the focus twice before the round ends"
        done
        seen+=("$current")
    done
    fail "$1: the focus never came back to $first (a trap at $current)"
}
expect_in() { # NAME ROUND CONTROL...
    local name=$1 controls=$2
    shift 2
    for control in "$@"; do
        grep -qxF "$control" <<<"$controls" || fail "$name: $control is not reached: $controls"
    done
}

pages=("Options" "Statistics" "System" "Time Sync")
firsts=("check-box|Run program at Windows StartUp?" "check-box|CPU activity:" "push-button|OK"
        "tree|Server Selection")
for tab in 0 1 2 3; do
    page=${pages[$tab]}
    [ $tab -eq 0 ] || xdotool key ctrl+Tab
    wait_for 5 eval '[ "$(read_tree focused)" = "${firsts[$tab]}" ]' ||
        fail "$page: the page's first control has no focus: $(read_tree focused)"
    if [ $tab -eq 3 ]; then
        # The schedule's days field takes part once its check box is checked.
        xdotool key Tab Tab space
        wait_for 5 eval '[ "$(read_tree focused)" = "check-box|Synchronize clock when program starts?" ]' ||
            fail "Time Sync: Tab did not reach the schedule: $(read_tree focused)"
    fi
    controls=$(round "$page")
    echo "$page: $(tr '\n' '~' <<<"$controls")"
    shot "keys-options-$tab"
    case $tab in
    0) expect_in "$page" "$controls" "text|Level:" "push-button|OK" "push-button|Cancel" ;;
    1) expect_in "$page" "$controls" "text|CPU activity threshold" "push-button|OK" ;;
    3) expect_in "$page" "$controls" "page-tab-list|Time Sync" "text|Synchronize every" \
        "push-button|Synchronize Now" "push-button|Apply" "tree|Server Selection" \
        "table|Server details" "check-box|Ask all NTS operators and set the clock only when most agree" ;;
    esac
done
xdotool key Escape
[ "$(read_tree gone '^ Korvane Options$' 10)" = gone ] || fail "Escape did not close the dialog"

# The monitor window: Shift+F10 opens the tray menu, whose "About Korvane" opens the box.
"$korvane" --toggle-monitor || fail "--toggle-monitor failed"
[ "$(read_tree wait-window '^ Korvane$' 10)" = found ] || fail "no monitor window"
xdotool windowactivate --sync "$(window_named '^ Korvane$')"
xdotool key shift+F10
menu_then keys-monitor-shift-f10 a
[ "$(read_tree wait-window '^Korvane About $' 10)" = found ] || fail "no About box"
xdotool windowactivate --sync "$(window_named '^Korvane About $')"
about=$(round "About")
echo "About: $(tr '\n' '~' <<<"$about")"
grep -q "|.*@" <<<"$about" || fail "Tab does not reach the e-mail link: $about"
grep -q "|http" <<<"$about" || fail "Tab does not reach the web link: $about"
xdotool key Tab Tab
wait_for 5 eval '[[ "$(read_tree focused)" == *"|http"* ]]' || fail "Tab Tab from OK is not the web link"
shot keys-about-web-link
xdotool key Escape
[ "$(read_tree gone '^Korvane About $' 10)" = gone ] || fail "Escape did not close the About box"

# The Menu key, and Exit by its access key.
xdotool windowactivate --sync "$(window_named '^ Korvane$')"
xdotool key Menu
menu_then keys-monitor-menu-key x
wait_for 10 bash -c "! kill -0 $main" || fail "Exit from the keys did not end the program"
echo "keyboard: ok"
