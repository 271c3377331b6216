#!/usr/bin/env bash
# korvane --status on a machine whose kernel files are hostile, each case in private
# namespaces: five thousand interfaces that are up, under the usual limit of 1024
# descriptors; a table and a sensor input that never end (/dev/zero) and a FIFO as a
# sensor's name. The command ends, and every reading that can be read still is.
set -uo pipefail
korvane=$1
artifacts=${2:-$(mktemp -d)}
mkdir -p "$artifacts"
command -v unshare >/dev/null && unshare -rm true 2>/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config LC_ALL=C
mkdir -p "$XDG_CONFIG_HOME"

fail() { printf '%s\n' "$1"; exit 1; }
# Runs the status command in a mount namespace after the mounts given as a shell
# snippet, with the usual limit of descriptors.
status_in_namespace() { # mounts, output file
    timeout 30 unshare -rm sh -c "$1 && ulimit -n 1024 && exec \"\$0\" --status --json" \
        "$korvane" >"$2" 2>"$2.err"
}
figure_of() { # item caption, json file -> its per-cent figure or null
    sed -n "s/.*\"item\":\"$1\"[^}]*\"percent\":\([0-9a-z]*\)}.*/\1/p" "$2"
}

# Five thousand interfaces that are up, in a private network namespace (ifb devices need
# no peer and count as ethernet), with that namespace's own sysfs.
command -v ip >/dev/null || { echo "SKIP: ip is not installed"; exit 77; }
for index in $(seq 1 5000); do
    echo "link add korvane$index type ifb"
    echo "link set korvane$index up"
done >"$work/links"
timeout 120 unshare -rmn sh -c 'ip -batch "$1" && mount -t sysfs none /sys &&
    ulimit -n 1024 && exec "$2" --status --json' sh "$work/links" "$korvane" \
    >"$work/many.json" 2>"$work/many.json.err" ||
    fail "--status with 5000 interfaces: exit $? $(cat "$work/many.json.err")"
cp "$work/many.json" "$artifacts/many-interfaces.json"
for item in "Physical memory" "Virtual memory" "Network received" "Network sent"; do
    [[ $(figure_of "$item" "$work/many.json") =~ ^[0-9]+$ ]] ||
        fail "with 5000 interfaces '$item' has no figure: $(cat "$work/many.json")"
done

# A sensor whose name is a FIFO (waited on for ever when read blocking) beside a CPU
# package sensor whose input is /dev/zero, and /proc/meminfo as /dev/zero too.
mkdir -p "$work/hwmon/hwmon0" "$work/hwmon/hwmon1"
mkfifo "$work/hwmon/hwmon0/name"
echo coretemp >"$work/hwmon/hwmon1/name"
echo "Package id 0" >"$work/hwmon/hwmon1/temp1_label"
touch "$work/hwmon/hwmon1/temp1_input"
status_in_namespace "mount -t tmpfs none /sys/class && mkdir /sys/class/hwmon &&
    mount --bind $work/hwmon /sys/class/hwmon &&
    mount --bind /dev/zero $work/hwmon/hwmon1/temp1_input &&
    mount --bind /dev/zero /proc/meminfo" "$work/endless.json" ||
    fail "--status with endless files: exit $? $(cat "$work/endless.json.err")"
cp "$work/endless.json" "$artifacts/endless-files.json"
[[ $(figure_of "CPU activity" "$work/endless.json") =~ ^[0-9]+$ ]] ||
    fail "no CPU figure beside endless files: $(cat "$work/endless.json")"
grep -q '"item":"Physical memory","percent":null' "$work/endless.json" &&
    grep -q '"item":"CPU temperature","celsius":null' "$work/endless.json" ||
    fail "an endless file gave a figure: $(cat "$work/endless.json")"
echo "PASS"
