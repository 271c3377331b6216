#!/usr/bin/env bash
# The manual page names every option that --help lists (the short -h and -v too, also in
# its synopsis), has the sections a reader looks for, and --version names the version as
# the About box does ("major.minor"); -h and -v answer as --help and --version.
set -uo pipefail
korvane=$1
source "$(dirname "$0")/common.sh"
page=$(dirname "$0")/../../packaging/korvane.1
help=$("$korvane" --help) || fail "--help failed"
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -qF -- "$(sed 's/-/\\-/g' <<<"$option")" "$page" || fail "$option is not in the manual page"
done
for option in $(grep -o -- ' -[a-z],' <<<"$help" | tr -d ' ,' | sort -u); do
    grep -qF -- "\\$option" "$page" || fail "$option is not in the manual page"
done
# Every option of --help in the synopsis, not only in OPTIONS.
synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$page")
for option in $(grep -o -- '--[a-z][a-z-]*\| -[a-z],' <<<"$help" | tr -d ' ,' | sort -u); do
    grep -qF -- "$(sed 's/-/\\-/g' <<<"$option")" <<<"$synopsis" ||
        fail "$option is not in the manual page's SYNOPSIS"
done
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES; do
    grep -qx "\.SH \"\?$section\"\?" "$page" || fail "no $section section in the manual page"
done
for variable in SSL_CERT_FILE XDG_CONFIG_HOME XDG_RUNTIME_DIR QT_QPA_PLATFORM; do
    sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p' "$page" | grep -qx "\.B $variable" ||
        fail "$variable is not in ENVIRONMENT"
done
sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$page" | grep -q 'write\\-metrics' ||
    fail "EXIT STATUS does not name --write-metrics"
[ "$("$korvane" -h)" = "$help" ] || fail "-h is not --help"
[ "$("$korvane" -v)" = "$("$korvane" --version)" ] || fail "-v is not --version"
version=$("$korvane" --version) || fail "--version failed"
[[ "$version" =~ ^Korvane\ [0-9]+\.[0-9]+$ ]] || fail "--version says '$version'"
grep -q "\"${version}\"" "$page" || fail "the manual page is not of $version"
echo "man page: ok"
