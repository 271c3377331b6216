#!/usr/bin/env bash
# Each layer includes only what lies below it: core nothing else of the project, the
# logic neither Qt nor a Linux implementation nor a fake, the fakes no Linux
# implementation, the views no fake. The link check of the build catches calls; this
# catches what a header alone would bring in.
set -uo pipefail
cd "$(dirname "$0")/../../src"

logic="settings tray metrics monitor timesync timezone options update desktop"
status=0
offend() { echo "$1: includes $2, $3" >&2; status=1; }

while IFS= read -r -d '' file; do
    folder=${file%/*}
    while IFS= read -r included; do
        case "$folder" in
        core)
            [[ $included == core/* ]] || offend "$file" "$included" "core includes only core" ;;
        platform | settings | tray | metrics | monitor | timesync | timezone | options | update | desktop)
            case "$included" in
            platform/linux/* | platform/fake/* | gui/* | Q*)
                offend "$file" "$included" "the logic reaches the outside only through interfaces" ;;
            esac ;;
        platform/linux)
            case "$included" in
            platform/fake/* | gui/* | Q*) offend "$file" "$included" "Linux code is no test fake or view" ;;
            esac ;;
        platform/fake)
            case "$included" in
            platform/linux/* | gui/* | Q*) offend "$file" "$included" "fakes stand in for Linux code" ;;
            esac ;;
        gui)
            [[ $included == platform/fake/* ]] && offend "$file" "$included" "views use real platforms" ;;
        esac
    done < <(sed -n 's/^#include ["<]\([^">]*\)[">].*/\1/p' "$file" | grep -E '/|^Q' )
done < <(find . \( -name '*.h' -o -name '*.cpp' \) -print0 | sed -z 's#^\./##')

# The logic folders listed above are every folder there is.
for dir in */; do
    dir=${dir%/}
    [[ " core platform gui $logic " == *" $dir "* ]] || { echo "src/$dir is in no layer" >&2; status=1; }
done
[ $status -eq 0 ] && echo "layers: ok"
exit $status
