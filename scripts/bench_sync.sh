#!/usr/bin/env bash
# Wall time of "korvane --sync --query" against Debian's ntpdig doing the same query,
# both against one chronyd on loopback port 123 that runs a few seconds ahead and never
# touches the clock (-x), and of the same query over Network Time Security
# (nts://localhost, key exchange on port 4460) beside the plain one. ntpdig only speaks
# port 123, so everything runs in a private network namespace (unshare -r -n). Prints
# the mean times, the ratios, the offsets and the size of the NTS libraries.
# Usage: bench_sync.sh [path/to/korvane] [runs]
set -euo pipefail
korvane=$(realpath "${1:-$(dirname "$0")/../build/korvane}")
runs=${2:-30}

if [ "${BENCH_SYNC_INSIDE:-}" != 1 ]; then
    for tool in unshare ip chronyd chronyc ntpdig hyperfine python3 openssl; do
        command -v "$tool" >/dev/null || { echo "bench_sync: $tool is missing (scripts/setup.sh bench)" >&2; exit 2; }
    done
    BENCH_SYNC_INSIDE=1 exec unshare -r -n bash "$0" "$korvane" "$runs"
fi

work=$(mktemp -d)
chmod 700 "$work"
trap 'kill $(cat "$work/chronyd.pid" 2>/dev/null) 2>/dev/null; rm -rf "$work"' EXIT
ip link set lo up
source "$(dirname "$0")/../tests/e2e/ntp_server.sh"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 -subj /CN=localhost \
    -addext subjectAltName=DNS:localhost 2>/dev/null
mkdir -m 700 "$work/dump"
{
    chrony_config "$work" 123
    printf 'ntsport 4460\nntsserverkey %s\nntsservercert %s\nntsdumpdir %s\n' \
        "$work/key.pem" "$work/cert.pem" "$work/dump"
} >"$work/chrony.conf"
export SSL_CERT_FILE=$work/cert.pem
chronyd -x -f "$work/chrony.conf" >"$work/chronyd.log" 2>&1
chronyc() { command chronyc -h "$work/chronyd.sock" "$@"; }
for _ in $(seq 50); do chronyc tracking >/dev/null 2>&1 && break; sleep 0.1; done
chronyc settime "$(date -d '+3 sec' '+%H:%M:%S')" >/dev/null

export XDG_CONFIG_HOME=$work/config
korvane_query=("$korvane" --sync --server 127.0.0.1 --query)
nts_query=("$korvane" --sync --server nts://localhost --query)
ntpdig_query=(ntpdig 127.0.0.1)
korvane_offset=$("${korvane_query[@]}" |
    sed -n "s/^Difference\/adjustment to computer's clock: \([-+][0-9,.]*\) secs$/\1/p" | tr -d ,)
nts_offset=$("${nts_query[@]}" |
    sed -n "s/^Difference\/adjustment to computer's clock: \([-+][0-9,.]*\) secs$/\1/p" | tr -d ,)
ntpdig_offset=$("${ntpdig_query[@]}" | awk '{ print $4 }')
chrony_offset=$(chronyc tracking |
    awk '/^System time/ { print ($6 == "slow" ? $4 : -$4) }')

hyperfine --style basic --warmup 3 --runs "$runs" --export-json "$work/times.json" \
    -n korvane "${korvane_query[*]}" -n korvane-nts "${nts_query[*]}" \
    -n ntpdig "${ntpdig_query[*]}" >&2
python3 - "$work/times.json" "$korvane_offset" "$ntpdig_offset" "$chrony_offset" \
    "$nts_offset" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
korvane, ntpdig = results["korvane"]["mean"], results["ntpdig"]["mean"]
nts = results["korvane-nts"]["mean"]
print(f"korvane --sync --query: {korvane * 1000:.1f} ms mean, offset {sys.argv[2]} s")
print(f"the same over NTS:      {nts * 1000:.1f} ms mean, offset {sys.argv[5]} s")
print(f"ntpdig:                 {ntpdig * 1000:.1f} ms mean, offset {sys.argv[3]} s")
print(f"chronyd's own figure:   offset {sys.argv[4]} s")
print(f"ratio ntpdig / korvane: {ntpdig / korvane:.1f}x")
print(f"ratio NTS / plain:      {nts / korvane:.2f}x")
print(f"offsets differ by {abs(float(sys.argv[2]) - float(sys.argv[3])) * 1000:.3f} ms")
PY
# What NTS adds to the program's dependencies: the shared libraries it loads for it.
for library in libssl.so.3 libcrypto.so.3 libnettle.so.8; do
    path=$(ldd "$korvane" | awk -v lib="$library" '$1 == lib { print $3 }')
    [ -n "$path" ] && echo "$library: $(($(stat -Lc %s "$path") / 1024)) KiB"
done
