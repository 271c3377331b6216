#!/usr/bin/env bash
# What a status bar pays for one reading: the wall time of "korvane --status --interval 0"
# (no CPU sample to wait for) and of its JSON form over repeated runs, and the command's
# peak resident memory. Usage: bench_status.sh [path/to/korvane] [runs]
set -euo pipefail
korvane=$(realpath "${1:-$(dirname "$0")/../build/korvane}")
runs=${2:-100}
for tool in hyperfine /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench_status: $tool is missing (scripts/setup.sh bench)" >&2; exit 2; }
done
export XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
hyperfine --style basic -N --warmup 5 --runs "$runs" \
    -n status "$korvane --status --interval 0" -n json "$korvane --status --json --interval 0" \
    -n version "$korvane --version"
peak=0
for _ in 1 2 3 4 5; do
    kb=$(/usr/bin/time -f %M "$korvane" --status --interval 0 2>&1 >/dev/null | tail -n 1)
    (( kb > peak )) && peak=$kb
done
echo "korvane --status --interval 0: peak resident memory $((peak / 1024)).$(((peak % 1024) * 10 / 1024)) MiB"
