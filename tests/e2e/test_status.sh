#!/usr/bin/env bash
# korvane --status runs without a display, exits 0 and agrees with top, free and df.
set -euo pipefail
korvane=$1
artifacts=${2:-$(mktemp -d)}
mkdir -p "$artifacts"
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT

fail() { printf '%s\noutput:\n%s\n' "$1" "$out"; exit 1; }
figure() { # caption start -> per cent figure of that line
    sed -n "s/^$1[ .]* \([0-9]*\)%\$/\1/p" <<<"$out"
}
near() { # name, ours, theirs, tolerance
    local difference=$(( $2 > $3 ? $2 - $3 : $3 - $2 ))
    (( difference <= $4 )) || fail "$1: korvane says $2%, the system $3% (tolerance $4)"
}

# top measures the same half second, from the same counters.
top -bn2 -d0.5 >"$config/top" &
top=$!
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$config" "$korvane" --status) || status=$?
wait "$top"
printf '%s\n' "$out" >"$artifacts/status.txt"
(( status == 0 )) || fail "exit status $status"

while IFS= read -r line; do
    (( ${#line} == 24 )) || fail "line not 24 characters: '$line'"
    grep -qE '^.{19}\.* ([0-9]+%|n/a)$' <<<"$line" || fail "malformed line: '$line'"
done <<<"$out"

cpu=$(figure "CPU activity")
[[ -n $cpu ]] && (( cpu <= 100 )) || fail "no CPU figure"
top_idle=$(LC_ALL=C awk -F'[ ,:]+' '/^%Cpu/ { for (i = 2; i < NF; i++) { if ($(i+1) == "id") id = $i; if ($(i+1) == "wa") wa = $i } }
    END { printf "%d", id + wa + 0.5 }' "$config/top")
near "CPU activity" "$cpu" $(( 100 - top_idle )) 35

read -r total available < <(LC_ALL=C free -b | awk '/^Mem:/ { print $2, $7 }')
near "Physical memory" "$(figure "Physical memory")" $(( (total - available) * 100 / total )) 2

read -r limit committed < <(awk '/^CommitLimit:/ { l = $2 } /^Committed_AS:/ { c = $2 } END { print l, c }' /proc/meminfo)
(( committed > limit )) && committed=$limit
near "Virtual memory" "$(figure "Virtual memory")" $(( committed * 100 / limit )) 2

read -r size avail < <(df -B1 --output=size,avail / | tail -1)
near "C: drive usage" "$(figure "C: drive usage")" $(( (size - avail) * 100 / size )) 1

has_battery=no
for supply in /sys/class/power_supply/*; do
    [[ -r $supply/type && $(cat "$supply/type") == Battery && $(cat "$supply/scope" 2>/dev/null || echo System) != Device ]] && has_battery=yes
done
if [[ $has_battery == yes ]]; then
    grep -qE '^Battery' <<<"$out" || fail "a battery is present but has no line"
else
    grep -qE '^Battery' <<<"$out" && fail "a battery line without a battery"
fi

# Further drives keep their letters from one run to the next.
again=$(env -u DISPLAY XDG_CONFIG_HOME="$config" "$korvane" --status)
[[ $(grep -E '^[D-Z]:' <<<"$out" | cut -c1-2) == $(grep -E '^[D-Z]:' <<<"$again" | cut -c1-2) ]] ||
    fail "drive letters changed between runs"
echo "status: ok"
