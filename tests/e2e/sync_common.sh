# Shared by the console-sync end-to-end scripts: a run of "korvane --sync" that is never
# allowed to hang, and reading its figures. Source it with the path of korvane as $1.

korvane=$1
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || {
            echo "SKIP: $tool is not installed"
            exit 77
        }
    done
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

# A TCP port on loopback that nothing listens on now.
free_tcp_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])'
}

# within A B TOLERANCE: |A - B| <= TOLERANCE
within() {
    python3 -c "import sys; sys.exit(0 if abs(float('$1') - float('$2')) <= float('$3') else 1)"
}
