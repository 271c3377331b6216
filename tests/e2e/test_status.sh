#!/usr/bin/env bash
# korvane --status runs without a display, exits 0 and agrees with the kernel's own
# CPU counters, free and df.
set -euo pipefail
korvane=$1
export LC_ALL=C
for tool in free df; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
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

# The whole machine's idle and busy time around korvane's own half-second sample.
cpu_times() { awk '/^cpu / { print $5 + $6, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' /proc/stat; }
# Memory in use and committed memory in per cent, read before and after korvane, so that a
# machine whose memory moves meanwhile (a build beside the test) is no failure.
memory_shares() {
    local total available limit committed
    read -r total available < <(free -b | awk '/^Mem:/ { print $2, $7 }')
    read -r limit committed < <(awk '/^CommitLimit:/ { l = $2 } /^Committed_AS:/ { c = $2 } END { print l, c }' /proc/meminfo)
    (( committed > limit )) && committed=$limit
    echo $(( (total - available) * 100 / total )) $(( committed * 100 / limit ))
}
within_moves() { # name, ours, before, after, tolerance
    local low=$(( $3 < $4 ? $3 : $4 )) high=$(( $3 > $4 ? $3 : $4 ))
    (( $2 >= low - $5 && $2 <= high + $5 )) ||
        fail "$1: korvane says $2%, the system $3% before and $4% after (tolerance $5)"
}
read -r physical_before virtual_before < <(memory_shares)
read -r idle_before total_before < <(cpu_times)
status=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$config" "$korvane" --status) || status=$?
read -r idle_after total_after < <(cpu_times)
read -r physical_after virtual_after < <(memory_shares)
printf '%s\n' "$out" >"$artifacts/status.txt"
(( status == 0 )) || fail "exit status $status"

# Per-cent lines are 24 characters; the network's and disks' rates follow their
# 19-character captions in a unit of their own, ending in one column.
rate_lines=$(grep -E '^(Network|Disk) ' <<<"$out")
[[ $(awk '{ print length($0) }' <<<"$rate_lines" | sort -u | wc -l) == 1 ]] ||
    fail "rates do not end in one column"
while IFS= read -r line; do
    if [[ $line == Network* || $line == Disk* ]]; then
        grep -qE '^(Network received \.\.|Network sent \.{6}|Disk read \.{9}|Disk written \.{6})\.* ([0-9.]+ [KMGT]?B/s|n/a)$' <<<"$line" ||
            fail "malformed rate line: '$line'"
        continue
    fi
    (( ${#line} == 24 )) || fail "line not 24 characters: '$line'"
    grep -qE '^.{19}\.* ([0-9]+%|n/a)$' <<<"$line" || fail "malformed line: '$line'"
done <<<"$out"
grep -q '^Network received' <<<"$out" || fail "no network line"

cpu=$(figure "CPU activity")
[[ -n $cpu ]] && (( cpu <= 100 )) || fail "no CPU figure"
elapsed=$(( total_after - total_before ))
(( elapsed > 0 )) || fail "no CPU time passed"
near "CPU activity" "$cpu" $(( 100 - (idle_after - idle_before) * 100 / elapsed )) 35

within_moves "Physical memory" "$(figure "Physical memory")" "$physical_before" "$physical_after" 2
within_moves "Virtual memory" "$(figure "Virtual memory")" "$virtual_before" "$virtual_after" 2

# df's Use%: root's reserved blocks count neither as used nor as available.
read -r used avail < <(df -B1 --output=used,avail / | tail -1)
near "C: drive usage" "$(figure "C: drive usage")" $(( used * 100 / (used + avail) )) 1

has_battery=no
for supply in /sys/class/power_supply/*; do
    [[ -r $supply/type && $(cat "$supply/type") == Battery &&
        $(cat "$supply/scope" 2>/dev/null || echo System) != Device &&
        $(cat "$supply/present" 2>/dev/null || echo 1) != 0 ]] && has_battery=yes
done
if [[ $has_battery == yes ]]; then
    grep -qE '^Battery' <<<"$out" || fail "a battery is present but has no line"
else
    grep -qE '^Battery' <<<"$out" && fail "a battery line without a battery"
fi

# The same figures as one JSON object for status bars, without waiting for a CPU sample.
json=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$config" "$korvane" --status --json \
    --interval 0) || fail "--status --json failed"
python3 - "$json" <<'PY' || fail "--status --json: $json"
import json, re, sys
status = json.loads(sys.argv[1])
items = status["items"]
assert items[0]["item"] == "CPU activity" and 0 <= items[0]["percent"] <= 100
# The processor as /proc/cpuinfo names it, without its trade marks.
models = [line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
          if line.startswith("model name")]
expected = re.sub(r"\((r|tm)\)", "", models[0], flags=re.I).strip() if models else ""
assert status["processor"] and status["processor"] != "Unknown processor type" or not models
assert status["processor"].startswith(expected), (status["processor"], expected)
root = [i for i in items if i.get("letter") == "C"]
assert root and root[0]["mountPoint"] == "/" and 0 <= root[0]["percent"] <= 100
# Every item by a stable id, those this machine lacks too, and the time of the report.
ids = [i["id"] for i in items]
assert len(set(ids)) == len(ids), ids
for expected_id in ("cpu", "memory", "virtual-memory", "battery", "drive-C", "network-received",
                    "network-sent", "disk-read", "disk-written", "cpu-temperature"):
    assert expected_id in ids, (expected_id, ids)
import datetime
when = datetime.datetime.strptime(status["time"], "%Y-%m-%dT%H:%M:%SZ")
now = datetime.datetime.utcnow()
assert abs((now - when).total_seconds()) < 60, (status["time"], now)
PY

# The busiest and largest processes over the CPU sample: a spinning process of the
# test's own (named korvane-spin, as the kernel names it after its file) leads the list.
ln -s "$(command -v yes)" "$config/korvane-spin"
"$config/korvane-spin" >/dev/null &
spin=$!
trap 'kill $spin 2>/dev/null || true; rm -rf "$config"' EXIT
top=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$config" "$korvane" --status --json \
    --top 3 --interval 1000) || fail "--status --json --top failed"
kill $spin
python3 - "$top" <<'PY' || fail "--status --json --top 3: $top"
import json, sys
top = json.loads(sys.argv[1])["top"]
assert 1 <= len(top["cpu"]) <= 3 and len(top["memory"]) == 3, top
names = [process["name"] for process in top["cpu"]]
assert "korvane-spin" in names, names
spin = top["cpu"][names.index("korvane-spin")]["percent"]
assert 0 < spin <= 100, spin
assert all(process["bytes"] > 0 for process in top["memory"]), top["memory"]
PY
env -u DISPLAY XDG_CONFIG_HOME="$config" "$korvane" --status --json --top 3 --interval 0 \
    2>/dev/null && fail "--top with --interval 0 was taken"

# The figures for Prometheus: printed, and written whole into a file for node_exporter.
metrics=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$config" "$korvane" --status \
    --openmetrics --interval 0) || fail "--status --openmetrics failed"
grep -q '^korvane_drive_used_ratio{letter="C",mountpoint="/"} ' <<<"$metrics" ||
    fail "no root drive in:"$'\n'"$metrics"
[[ $(tail -n 1 <<<"$metrics") == "# EOF" ]] || fail "metrics without their end mark"
XDG_CONFIG_HOME="$config" "$korvane" --write-metrics "$config/korvane.prom" --interval 0 ||
    fail "--write-metrics failed"
grep -q '^korvane_cpu_activity_ratio ' "$config/korvane.prom" || fail "nothing written"
[[ $(stat -c %a "$config/korvane.prom") == 644 ]] || fail "the metrics file is not readable"
"$korvane" --write-metrics "$config/no/such/folder/k.prom" 2>/dev/null &&
    fail "a file that cannot be written counts as written"
# Only a regular file is replaced: a FIFO (or a device, a link) stays as it is.
mkfifo "$config/pipe.prom"
XDG_CONFIG_HOME="$config" "$korvane" --write-metrics "$config/pipe.prom" --interval 0 \
    2>"$config/pipe.err" && fail "a FIFO was replaced"
[[ -p $config/pipe.prom ]] || fail "the FIFO is gone"
grep -q '^korvane: .*not a regular file' "$config/pipe.err" ||
    fail "no reason given as korvane: $(cat "$config/pipe.err")"
# Byte counters of each whole disk (a device link in /sys/block) and interface, as the
# kernel counts them before and after.
disks_read() { # -> "NAME BYTES" a disk, from /proc/diskstats
    for disk in /sys/block/*; do
        [[ -e $disk/device ]] || continue
        awk -v name="${disk##*/}" '$3 == name { printf "%s %.0f\n", name, $6 * 512 }' /proc/diskstats
    done | sort
}
before=$(disks_read)
counters=$(env -u DISPLAY XDG_CONFIG_HOME="$config" "$korvane" --status --openmetrics --interval 0)
after=$(disks_read)
python3 - "$before" "$after" "$counters" <<'PY' || fail "disk counters: $counters"
import re, sys
before, after = (dict((l.split()[0], int(l.split()[1])) for l in a.splitlines() if l)
                 for a in sys.argv[1:3])
text = sys.argv[3]
counted = {m[0]: int(m[1]) for m in
           re.findall(r'^korvane_disk_read_bytes_total\{device="([^"]+)"\} (\d+)$', text, re.M)}
assert counted.keys() == before.keys(), (counted, before)
for name, value in counted.items():
    assert before[name] <= value <= after[name], (name, before[name], value, after[name])
assert "# TYPE korvane_network_receive_bytes_total counter" in text
# Every item's family is there, read or not.
assert re.search(r"^korvane_battery_charge_ratio (NaN|[0-9.]+)$", text, re.M), text
assert re.search(r"^korvane_cpu_temperature_celsius (NaN|[0-9.]+)$", text, re.M), text
assert re.search(r"^korvane_disk_written_bytes_per_second NaN$", text, re.M), text
PY
grep -q '^Disk read \.* ' <<<"$out" || fail "no disk line"
if command -v promtool >/dev/null; then
    promtool check metrics <"$config/korvane.prom" || fail "promtool refused the metrics"
else
    echo "promtool missing: the format is not validated"
fi

# Further drives keep their letters from one run to the next.
again=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$config" "$korvane" --status)
[[ $(grep -E '^[D-Z]:' <<<"$out" | cut -c1-2) == $(grep -E '^[D-Z]:' <<<"$again" | cut -c1-2) ]] ||
    fail "drive letters changed between runs"
# Reporting writes no setting, not even the letter of a drive seen for the first time
# (one more filesystem in a private copy of the mount table).
if unshare -rm true 2>/dev/null; then
    { cat /proc/self/mountinfo
      echo "9999 1 254:99 / /mnt/korvane-test rw,relatime - ext4 /dev/korvanetest1 rw"
    } >"$config/mountinfo"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$config" unshare -rm sh -c \
        'mount --bind "$1" /proc/$$/mountinfo && exec "$2" --status --interval 0' \
        sh "$config/mountinfo" "$korvane") || fail "--status with a further drive failed"
    grep -q '^[D-Z]: drive usage' <<<"$out" || fail "the further drive is not listed"
fi
[[ ! -e $config/Korvane ]] || fail "a status command wrote settings: $(ls -R "$config/Korvane")"
echo "status: ok"
