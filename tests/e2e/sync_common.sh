# Shared by the sync end-to-end scripts: a private work folder, servers that are always
# stopped, and a run of "korvane --sync" that is never allowed to hang. Source it with
# the path of korvane as $1.

korvane=$1
work=$(mktemp -d)
chmod 700 "$work"
servers=()
stop_servers() {
    for pid in "${servers[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap stop_servers EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || {
            echo "SKIP: $tool is not installed"
            exit 0
        }
    done
}

# wait_for SECONDS COMMAND...: retries COMMAND every 0.1 s until it succeeds.
wait_for() {
    local tries=$(($1 * 10))
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# run_sync ARGS...: runs korvane --sync with a private settings folder; sets $output
# and $status.
run_sync() {
    output=$(XDG_CONFIG_HOME="$work/config" timeout 30 "$korvane" --sync "$@" 2>&1)
    status=$?
}

# The difference korvane reported, in seconds, from "... clock: +2.551 secs".
reported_difference() {
    sed -n "s/^Difference\/adjustment to computer's clock: \([-+][0-9,]*\.[0-9]*\) secs$/\1/p" \
        <<<"$output" | tr -d ,
}

# within A B TOLERANCE: |A - B| <= TOLERANCE
within() {
    python3 -c "import sys; sys.exit(0 if abs(float('$1') - float('$2')) <= float('$3') else 1)"
}
