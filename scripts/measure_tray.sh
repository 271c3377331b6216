#!/usr/bin/env bash
# Measures the tray program in a real tray: start-up time to a docked icon, resident
# memory, and CPU used over ten idle seconds; with "monitor", over 60 seconds with the
# monitor window open and refreshing (under a window manager and a compositor, the
# pointer away so the window stays translucent).
# Usage: scripts/measure_tray.sh [path-to-korvane] [monitor]
set -uo pipefail
cd "$(dirname "$0")/.."
korvane=${1:-build/korvane}
mode=${2:-idle}
source tests/e2e/desktop.sh "$korvane" /tmp/korvane-measure
start_desktop
settings=("Defined=Yes" "ShowSplash=0" "VersionCheck=False")
seconds=10
if [ "$mode" = monitor ]; then
    start_window_manager
    start_compositor
    settings+=("ShowStatsAtStartup=1" "ShowCPU=1" "ShowPhysMem=1" "ShowVirtMem=1" "ShowCDrive=1")
    seconds=60
fi
write_settings "${settings[@]}"

start=$(date +%s.%N)
"$korvane" >"$work/korvane.log" 2>&1 &
pid=$!
pids+=($pid)
wait_for 15 icon_window || fail "the icon did not dock"
docked=$(date +%s.%N)
[ "$mode" != monitor ] || wait_for 10 window_named "^ Korvane$" || fail "no monitor window"
sleep 1
# CPU time of all threads in nanoseconds, as the scheduler accounts it (clock ticks are
# too coarse for a program that runs a few milliseconds a second).
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{sum += $1} END {printf "%d", sum}'; }
before=$(cpu_ns)
sleep "$seconds"
after=$(cpu_ns)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
awk -v s="$start" -v d="$docked" -v b="$before" -v a="$after" -v rss="$rss" -v n="$seconds" \
    -v mode="$mode" 'BEGIN {
    printf "start-up to docked icon: %.0f ms\n", (d - s) * 1000
    printf "resident memory: %.1f MiB\n", rss / 1024
    printf "CPU (%s): %.3f %% of a core (%.1f ms in %d s)\n", mode, (a - b) / 1e9 / n * 100,
        (a - b) / 1e6, n
}'
