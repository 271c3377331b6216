#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for SECONDS
# (default 300; CI runs a short bounded pass). A crash, a sanitizer finding, a hang of
# more than 10 s or more than 2 GiB of memory fails the run; the input is kept in
# build-fuzz/findings/. Usage: fuzz.sh [SECONDS] | fuzz.sh --ci
# --ci runs a fixed number of inputs from a fixed seed, so that CI's verdict is the same
# on every run of the same code.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
budget=(-max_total_time="$seconds")
if [ "$seconds" = --ci ]; then
    seconds="2000 inputs"
    budget=(-seed=1 -runs=2000)
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF \
    -DKORVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target korvane_fuzzers

# Seeds: one sound example of each input, so a short run starts from real shapes.
seeds=build-fuzz/seeds
rm -rf "$seeds"
seed() { mkdir -p "$seeds/$1"; cat >"$seeds/$1/$2"; }
printf '\x24\x02\x06\xe7' | head -c 48 | seed SntpReplyFuzz reply
printf '; edited by hand\n[Settings]\n  ShowCPU = 1 \nTimeServer=time.nist.gov\nstray line\n[Drives]\nD=uuid\n' |
    seed SettingsFileFuzz ini
printf 'CET-1CEST,M3.5.0,M10.5.0/3' | seed ZoneRuleTextFuzz posix
printf '<-04>4<-03>,M9.1.6/24,M4.1.6/24' | seed ZoneRuleTextFuzz santiago
for zone in Europe/Berlin America/Santiago; do
    [ -f "/usr/share/zoneinfo/$zone" ] && seed ZoneRuleTextFuzz "${zone//\//-}" <"/usr/share/zoneinfo/$zone"
done
{ printf '\x01'; head -n 1 data/time_servers.txt; } | seed RecordTextFuzz server
printf '1234.5\0#,##0.00;(#,##0.00)' | seed NumberFieldFuzz number
printf '[::1]:11123' | seed ServerAddressFuzz v6
# The reader fixtures in the order of the target's files (stat, meminfo, mountinfo, fstab).
fixtures=tests/data/metrics
for file in cpu/proc/stat memory/proc/meminfo mounts/proc/self/mountinfo mounts/etc/fstab; do
    cat "$fixtures/$file" 2>/dev/null || true
    printf '\0'
done | seed SystemReadersFuzz tree
# Inputs that once failed, kept so that every run tries them again.
cp -r fuzz/corpus/. "$seeds/"

mkdir -p build-fuzz/findings
status=0
for target in build-fuzz/fuzz/*Fuzz; do
    name=$(basename "$target")
    corpus=build-fuzz/corpus/$name
    mkdir -p "$corpus" "$seeds/$name"
    echo "== $name, $seconds"
    if ! "$target" "${budget[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$name-" "$corpus" "$seeds/$name" \
        >"build-fuzz/$name.log" 2>&1; then
        tail -n 40 "build-fuzz/$name.log"
        status=1
    else
        grep -E 'stat::number_of_executed_units' "build-fuzz/$name.log" || true
    fi
done
[ $status -eq 0 ] && echo "fuzz: every target ran ($seconds) without a finding"
exit $status
