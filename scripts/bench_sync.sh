#!/usr/bin/env bash
# Wall time of "korvane --sync --query" side by side in one run, all against chronyd on
# loopback (never touching the clock, -x): one plain server and four plain servers asked
# together (127.0.0.11 to .14), the same over Network Time Security (key exchange on port
# 4460), and Debian's ntpdig asking one server. Certificates are found as a program finds
# them on a real system: SSL_CERT_DIR is a hashed copy of the system's certificate folder
# with the test's own certificate added, and no SSL_CERT_FILE. ntpdig only speaks port
# 123, so everything runs in a private network namespace (unshare -r -n). Prints the mean
# times, the ratios, the offsets and the size of the NTS libraries.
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
trap 'for pid in "$work"/*/chronyd.pid; do kill "$(cat "$pid")" 2>/dev/null; done; rm -rf "$work"' EXIT
ip link set lo up
source "$(dirname "$0")/../tests/e2e/ntp_server.sh"
servers=(127.0.0.11 127.0.0.12 127.0.0.13 127.0.0.14)
# One certificate for every server's address, trusted through the hashed folder.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -keyout "$work/key.pem" -out "$work/cert.pem" -days 2 -subj /CN=korvane-bench \
    -addext "subjectAltName=$(printf 'IP:%s,' "${servers[@]}")DNS:localhost" 2>/dev/null
mkdir "$work/certs"
cp -L /etc/ssl/certs/*.pem "$work/certs/"
cp "$work/cert.pem" "$work/certs/korvane-bench.pem"
openssl rehash "$work/certs"
for address in "${servers[@]}"; do
    folder=$work/$address
    mkdir -m 700 "$folder" "$folder/dump"
    {
        chrony_config "$folder" 123 "$address"
        printf 'ntsport 4460\nntsserverkey %s\nntsservercert %s\nntsdumpdir %s\n' \
            "$work/key.pem" "$work/cert.pem" "$folder/dump"
    } >"$folder/chrony.conf"
    chronyd -x -f "$folder/chrony.conf" >"$folder/chronyd.log" 2>&1
    for _ in $(seq 50); do
        chronyc -h "$folder/chronyd.sock" tracking >/dev/null 2>&1 && break
        sleep 0.1
    done
done
unset SSL_CERT_FILE
export SSL_CERT_DIR=$work/certs

export XDG_CONFIG_HOME=$work/config
plain_one=("$korvane" --sync --server "${servers[0]}" --query)
plain_four=("$korvane" --sync $(printf -- '--server %s ' "${servers[@]}") --query)
nts_one=("$korvane" --sync --server "nts://${servers[0]}" --query)
nts_four=("$korvane" --sync $(printf -- '--server nts://%s ' "${servers[@]}") --query)
ntpdig_query=(ntpdig "${servers[0]}")
difference() {
    "$@" | sed -n "s/^Difference\/adjustment to computer's clock: \([-+][0-9,.]*\) secs$/\1/p" |
        tr -d ,
}
for command in plain_one plain_four nts_one nts_four; do
    declare -n words=$command
    offset=$(difference "${words[@]}")
    [ -n "$offset" ] || { echo "bench_sync: ${words[*]} measured nothing" >&2; "${words[@]}" >&2; exit 1; }
    printf -v "${command}_offset" %s "$offset"
done
ntpdig_offset=$("${ntpdig_query[@]}" | awk '{ print $4 }')

hyperfine --style basic --warmup 3 --runs "$runs" --export-json "$work/times.json" \
    -n plain-1 "${plain_one[*]}" -n plain-4 "${plain_four[*]}" \
    -n nts-1 "${nts_one[*]}" -n nts-4 "${nts_four[*]}" \
    -n ntpdig "${ntpdig_query[*]}" >&2
python3 - "$work/times.json" "$plain_one_offset" "$plain_four_offset" "$nts_one_offset" \
    "$nts_four_offset" "$ntpdig_offset" <<'PY'
import json, sys
mean = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
offsets = dict(zip(["plain-1", "plain-4", "nts-1", "nts-4", "ntpdig"], sys.argv[2:]))
for name in ["plain-1", "plain-4", "nts-1", "nts-4", "ntpdig"]:
    print(f"{name:8} {mean[name] * 1000:6.1f} ms mean, offset {offsets[name]} s")
print(f"four plain / one plain: {mean['plain-4'] / mean['plain-1']:.2f}x (goal at most 1.3x)")
print(f"four NTS / one NTS:     {mean['nts-4'] / mean['nts-1']:.2f}x (goal at most 1.5x)")
print(f"one NTS / one plain:    {mean['nts-1'] / mean['plain-1']:.2f}x (goal at most 2x)")
print(f"ntpdig / one plain:     {mean['ntpdig'] / mean['plain-1']:.2f}x")
PY
# What NTS adds to the program's dependencies: the shared libraries it loads for it.
for library in libssl.so.3 libcrypto.so.3 libnettle.so.8; do
    path=$(ldd "$(dirname "$korvane")/korvane-nts.so" | awk -v lib="$library" '$1 == lib { print $3 }')
    [ -n "$path" ] && echo "$library: $(($(stat -Lc %s "$path") / 1024)) KiB"
done
