#!/usr/bin/env bash
# korvane --timezone describes the zone given in TZ, from the installed TZ database
# and from a rule string.
set -euo pipefail
korvane=$1

expect_line() { # output, expected line
    grep -qxF "$2" <<<"$1" || { printf 'missing line: %s\nin:\n%s\n' "$2" "$1"; exit 1; }
}

out=$(TZ=America/New_York LANG=C "$korvane" --timezone)
expect_line "$out" "Name: America/New_York Time"
expect_line "$out" "Standard time: GMT-05:00"
expect_line "$out" "Daylight time: GMT-04:00"
expect_line "$out" "Daylight time begins: Second Sunday of March at 2:00:00 AM"
expect_line "$out" "Standard time begins: First Sunday of November at 2:00:00 AM"
grep -qE '^Daylight time in effect: (Yes|No)$' <<<"$out"
grep -qE '^Serialized: 0,America/New_York,.*,-240,0;0;0;3;2;2;0;2;0;0;;;;;,' <<<"$out"

out=$(TZ="<+0530>-5:30" LANG=C "$korvane" --timezone)
expect_line "$out" "Standard time: GMT+05:30"
expect_line "$out" "Daylight time begins: "
expect_line "$out" "Daylight time in effect: No"
# A control character in the zone's name is shown escaped, never sent to the terminal.
out=$(TZ=$'<\e[31m>5' LANG=C "$korvane" --timezone)
expect_line "$out" 'Name: \x1b[31m Time'
! grep -q $'\e' <<<"$out" || { echo "an escape character reached the terminal"; exit 1; }
# Daylight time switching at 24:00 is kept.
out=$(TZ=America/Santiago LANG=C "$korvane" --timezone)
expect_line "$out" "Daylight time begins: First Saturday of September at 12:00:00 AM (+1 day)"
expect_line "$out" "Standard time begins: First Saturday of April at 12:00:00 AM (+1 day)"

# An unusable zone is named on the error stream, with no description.
for tz in "Nowhere/Atlantis" "/dev/zero"; do
    if err=$(TZ=$tz "$korvane" --timezone 2>&1 >/dev/null); then
        printf 'TZ=%s was accepted\n' "$tz"; exit 1
    fi
    grep -q "^korvane: cannot read the time zone: " <<<"$err" || { echo "no error for $tz: $err"; exit 1; }
done
echo "timezone: ok"
