#!/usr/bin/env bash
# The manual page names every option that --help lists, and --version names the
# version as the About box does ("major.minor").
set -uo pipefail
korvane=$1
source "$(dirname "$0")/common.sh"
page=$(dirname "$0")/../../packaging/korvane.1
help=$("$korvane" --help) || fail "--help failed"
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "$(sed 's/-/\\-/g' <<<"$option")" "$page" || fail "$option is not in the manual page"
done
version=$("$korvane" --version) || fail "--version failed"
[[ "$version" =~ ^Korvane\ [0-9]+\.[0-9]+$ ]] || fail "--version says '$version'"
grep -q "\"${version}\"" "$page" || fail "the manual page is not of $version"
echo "man page: ok"
