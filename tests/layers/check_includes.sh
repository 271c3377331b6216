#!/usr/bin/env bash
# Each layer includes only what lies below it: core nothing else of the project, a
# subsystem only core, the platform interfaces and the subsystems it declares (the
# table the build writes, one line "subsystem used..." each), never Qt, a Linux or X11
# implementation or a fake; the fakes no Linux implementation; the views no fake. The
# link check of the build catches calls; this catches what a header alone would bring in.
# Usage: check_includes.sh SUBSYSTEM_TABLE
set -uo pipefail
table=$(realpath "$1")
cd "$(dirname "$0")/../../src"

declare -A uses
while read -r subsystem used; do
    uses[$subsystem]=" $used "
done <"$table"

status=0
offend() { echo "$1: includes $2, $3" >&2; status=1; }

while IFS= read -r -d '' file; do
    folder=${file%/*}
    while IFS= read -r included; do
        top=${included%%/*}
        case "$folder" in
        core)
            [[ $included == core/* ]] || offend "$file" "$included" "core includes only core" ;;
        platform/linux | platform/crypto)
            case "$included" in
            platform/fake/* | platform/qt/* | platform/x11/* | platform/portal/* | gui/* | Q*)
                offend "$file" "$included" "Linux code is no test fake, Qt or view" ;;
            esac ;;
        platform/fake)
            case "$included" in
            platform/linux/* | platform/crypto/* | platform/qt/* | platform/x11/* | platform/portal/* | gui/* | Q*)
                offend "$file" "$included" "fakes stand in for real code" ;;
            esac ;;
        platform/qt | platform/x11 | platform/portal)
            case "$included" in
            platform/fake/* | gui/*) offend "$file" "$included" "platform code uses no view or fake" ;;
            esac ;;
        gui)
            [[ $included == platform/fake/* ]] && offend "$file" "$included" "views use real platforms" ;;
        *)
            if [[ -n ${uses[$folder]+set} ]]; then
                case "$included" in
                platform/*/* | gui/* | Q*)
                    offend "$file" "$included" "the logic reaches the outside only through interfaces" ;;
                *)
                    [[ $top == "$folder" || $top == core || ${uses[$folder]} == *" $top "* ]] ||
                        offend "$file" "$included" "$folder does not build on $top" ;;
                esac
            fi ;;
        esac
    done < <(sed -n 's/^#include ["<]\([^">]*\)[">].*/\1/p' "$file" | grep -E '/|^Q')
done < <(find . \( -name '*.h' -o -name '*.cpp' \) -print0 | sed -z 's#^\./##')

# Every folder of src/ belongs to a layer.
for dir in */; do
    dir=${dir%/}
    [[ $dir == core || $dir == gui || -n ${uses[$dir]+set} ]] || {
        echo "src/$dir is in no layer" >&2
        status=1
    }
done
[ $status -eq 0 ] && echo "layers: ok"
exit $status
