#!/usr/bin/env bash
# Measures the tray program as it idles in a real tray: start-up time to a docked
# icon, resident memory, and CPU used over ten idle seconds.
# Usage: scripts/measure_tray.sh [path-to-korvane]
set -uo pipefail
cd "$(dirname "$0")/.."
korvane=${1:-build/korvane}
source tests/e2e/desktop.sh "$korvane" /tmp/korvane-measure
start_desktop
write_settings "Defined=Yes" "ShowSplash=0" "VersionCheck=False"

start=$(date +%s.%N)
"$korvane" >"$work/korvane.log" 2>&1 &
pid=$!
pids+=($pid)
wait_for 15 icon_window || fail "the icon did not dock"
docked=$(date +%s.%N)
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
hz=$(getconf CLK_TCK)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
awk -v s="$start" -v d="$docked" -v b="$before" -v a="$after" -v hz="$hz" -v rss="$rss" 'BEGIN {
    printf "start-up to docked icon: %.0f ms\n", (d - s) * 1000
    printf "resident memory: %.1f MiB\n", rss / 1024
    printf "CPU while idle: %.3f %% of a core (%d ticks in 10 s)\n", (a - b) / hz / 10 * 100, a - b
}'
