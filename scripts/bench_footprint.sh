#!/usr/bin/env bash
# Korvane's footprint beside a bare Qt tray program (build/bench/korvane_minimal_tray), one
# after the other on the same machine, each on a fresh private X display with trayer as
# the tray (and openbox with xcompmgr for the window): resident memory and PSS idle in the
# tray (/proc/PID/smaps_rollup), resident memory with the window open, CPU over 60 s with
# the window open and translucent (the scheduler's per-thread times), and the time from
# start to a docked icon; then the ratios.
# Usage: scripts/bench_footprint.sh [BUILD] [--soak MINUTES] [--figures]
#   --soak: Korvane alone with the monitor window open, alerts on and the quick popup
#   opened by the pointer now and then; resident memory after the first minute and at the
#   end, which must lie within 1 MiB.
#   --figures: Korvane alone without and with the bars in its icon (IconFigures), idle in
#   the tray and with the monitor window open; resident memory and CPU over 60 s each,
#   and the ratios.
set -uo pipefail
cd "$(dirname "$0")/.."
build=build
soak=0
figures=0
while [ $# -gt 0 ]; do
    case "$1" in
    --soak) soak=$2; shift ;;
    --figures) figures=1 ;;
    --one) shift; break ;;
    *) build=$1 ;;
    esac
    shift
done

# One measurement on a desktop of its own: PROGRAM (minimal|korvane) MODE
# (idle|closed|window|soak, each with "-figures" for the icon's bars)
# prints "docked_ms rss_kib pss_kib cpu_percent [rss_after_kib]".
if [ "${1:-}" ] && [ "${2:-}" ]; then
    program=$1 mode=${2%-figures} korvane=$3 minimal=$4 seconds=$5
    icon_figures=$([ "$2" = "$mode" ] && echo False || echo True)
    source tests/e2e/desktop.sh "$korvane" /tmp/korvane-footprint
    start_desktop
    if [ "$mode" = window ] || [ "$mode" = soak ]; then
        start_window_manager
        start_compositor
    fi
    settings=("Defined=Yes" "ShowSplash=0" "VersionCheck=False" "ShowQuickDisplay=False"
        "IconFigures=$icon_figures")
    # closed: the items chosen and the window closed, their history read every 10 s.
    window_at_start=$([ "$mode" = closed ] && echo 0 || echo 1)
    [ "$mode" = idle ] || settings+=("ShowStatsAtStartup=$window_at_start" "ShowCPU=1"
        "ShowPhysMem=1" "ShowVirtMem=1" "ShowCDrive=1" "ShowTransparent=True"
        "TransparentLevel=60")
    [ "$mode" = soak ] && settings+=("ShowQuickDisplay=True" "MonitorLevels=True" "LevelCPU=1"
        "LevelPhysMem=1" "ShowMonitorBalloon=True")
    write_settings "${settings[@]}"
    xdotool mousemove 10 10
    start=$(date +%s.%N)
    if [ "$program" = minimal ]; then
        "$minimal" $([ "$mode" = idle ] || echo window) >"$work/program.log" 2>&1 &
    else
        "$korvane" >"$work/program.log" 2>&1 &
    fi
    pid=$!
    pids+=($pid)
    wait_for 15 icon_window || fail "the icon did not dock"
    docked=$(date +%s.%N)
    sleep 5
    cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{sum += $1} END {printf "%d", sum}'; }
    smaps() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$pid/smaps_rollup"; }
    rss=$(smaps Rss) pss=$(smaps Pss)
    before=$(cpu_ns)
    if [ "$mode" = soak ]; then
        # The pointer rests on the icon now and then, which opens the quick popup.
        end=$((SECONDS + seconds))
        first=""
        while [ $SECONDS -lt $end ]; do
            eval "$(xdotool getwindowgeometry --shell "$(icon_window)")"
            xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
            sleep 5
            xdotool mousemove 10 10
            sleep 25
            [ -z "$first" ] && [ $SECONDS -ge $((end - seconds + 60)) ] && first=$(smaps Rss)
        done
        rss=${first:-$rss}
    else
        sleep "$seconds"
    fi
    after=$(cpu_ns)
    awk -v s="$start" -v d="$docked" -v b="$before" -v a="$after" -v n="$seconds" \
        -v rss="$rss" -v pss="$pss" -v last="$(smaps Rss)" 'BEGIN {
        printf "%.0f %d %d %.4f %d\n", (d - s) * 1000, rss, pss, (a - b) / 1e9 / n * 100, last }'
    exit 0
fi

korvane=$build/korvane
minimal=$build/bench/korvane_minimal_tray
[ -x "$korvane" ] && { [ "$figures" = 1 ] || [ -x "$minimal" ]; } ||
    { echo "build first: $korvane, $minimal" >&2; exit 2; }
one() { bash "$0" --one "$1" "$2" "$korvane" "$minimal" "$3" | tail -n 1; }

if [ "$soak" -gt 0 ]; then
    read -r _ first _ _ last < <(one korvane soak $((soak * 60)))
    growth=$((last - first))
    printf "soak %d min: resident memory %.1f MiB after a minute, %.1f MiB at the end (%+d KiB)\n" \
        "$soak" "$(bc -l <<<"$first / 1024")" "$(bc -l <<<"$last / 1024")" "$growth"
    [ "$growth" -le 1024 ] || { echo "FAIL: grew by more than 1 MiB" >&2; exit 1; }
    exit 0
fi

if [ "$figures" = 1 ]; then
    printf "| Figure | Icon figures off | On | Ratio |\n|---|---|---|---|\n"
    for mode in idle window; do
        read -r _ o_rss _ o_cpu _ < <(one korvane $mode 60)
        read -r _ f_rss _ f_cpu _ < <(one korvane $mode-figures 60)
        awk -v m="$mode" -v or="$o_rss" -v fr="$f_rss" -v oc="$o_cpu" -v fc="$f_cpu" 'BEGIN {
        printf "| Resident memory, %s | %.1f MiB | %.1f MiB | %.2fx |\n", m, or/1024, fr/1024, fr/or
        printf "| CPU over 60 s, %s | %.4f %% | %.4f %% | %.2fx |\n", m, oc, fc, (oc > 0 ? fc/oc : 0)
    }'
    done
    exit 0
fi

read -r m_docked m_rss m_pss _ _ < <(one minimal idle 10)
read -r k_docked k_rss k_pss _ _ < <(one korvane idle 10)
read -r _ m_wrss _ m_cpu _ < <(one minimal window 60)
read -r _ k_wrss _ k_cpu _ < <(one korvane window 60)
awk -v md="$m_docked" -v kd="$k_docked" -v mr="$m_rss" -v kr="$k_rss" -v mp="$m_pss" \
    -v kp="$k_pss" -v mw="$m_wrss" -v kw="$k_wrss" -v mc="$m_cpu" -v kc="$k_cpu" 'BEGIN {
    printf "| Figure | Minimal Qt tray | Korvane | Ratio |\n|---|---|---|---|\n"
    printf "| Resident memory, idle in the tray | %.1f MiB | %.1f MiB | %.2fx |\n", mr/1024, kr/1024, kr/mr
    printf "| Proportional set size (PSS), idle | %.1f MiB | %.1f MiB | %.2fx |\n", mp/1024, kp/1024, kp/mp
    printf "| Resident memory, window open | %.1f MiB | %.1f MiB | %.2fx |\n", mw/1024, kw/1024, kw/mw
    printf "| CPU over 60 s, window open and translucent | %.3f %% | %.3f %% | %.2fx |\n", mc, kc, (mc > 0 ? kc/mc : 0)
    printf "| Start to docked icon | %d ms | %d ms | %.2fx |\n", md, kd, kd/md
}'
