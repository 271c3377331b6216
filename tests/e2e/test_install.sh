#!/usr/bin/env bash
# Korvane installs like any desktop program: cmake --install puts the command, the tray
# program, the desktop entry, the metainfo, the icons and the man page in their places,
# the entries pass their validators, the installed command finds its tray program, and
# the Debian package declares its dependencies and runs from its files.
set -uo pipefail
source "$(dirname "$0")/common.sh"
korvane=$1
build=$(dirname "$korvane")
command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null &&
    command -v cpack >/dev/null || exit 77

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
for file in bin/korvane libexec/korvane/korvane-tray libexec/korvane/korvane-nts.so \
    libexec/korvane/korvane-update.so share/applications/org.korvane.Korvane.desktop \
    share/metainfo/org.korvane.Korvane.metainfo.xml share/icons/hicolor/scalable/apps/korvane.svg \
    share/icons/hicolor/16x16/apps/korvane.png share/icons/hicolor/256x256/apps/korvane.png \
    share/man/man1/korvane.1; do
    [ -f "$root/usr/$file" ] || fail "not installed: /usr/$file"
done
desktop-file-validate "$root/usr/share/applications/org.korvane.Korvane.desktop" ||
    fail "the desktop entry does not validate"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.korvane.Korvane.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || fail "the metainfo does not validate: $(cat "$work/appstream.log")"
if command -v man >/dev/null; then
    MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/korvane.1" >/dev/null 2>"$work/man.log"
    [ -s "$work/man.log" ] && fail "the man page has warnings: $(cat "$work/man.log")"
fi

# The installed command finds the tray program in libexec: without a display it is the
# tray program that answers.
[ "$("$root/usr/bin/korvane" --version)" = "$("$korvane" --version)" ] || fail "--version differs"
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/korvane" 2>&1)
[ $? = 1 ] && grep -q "needs a graphical session" <<<"$message" ||
    fail "the installed tray program did not start: $message"

# The package: its name, its declared dependencies, and a command that runs from it.
(cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
package=$(ls "$work"/package/korvane_*_amd64.deb 2>/dev/null | head -n 1)
[ -n "$package" ] || fail "no korvane_<version>_amd64.deb in $(ls "$work/package")"
depends=$(dpkg-deb -f "$package" Depends)
for needed in libqt6widgets6 libsystemd0 libsodium23 fonts-liberation2; do
    grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
if [ "$(id -u)" = 0 ]; then
    apt-get install --simulate -q "$package" >"$work/apt.log" 2>&1 ||
        fail "apt cannot install the package: $(tail -n 20 "$work/apt.log")"
fi
dpkg-deb -x "$package" "$work/unpacked"
[ "$("$work/unpacked/usr/bin/korvane" --version)" = "$("$korvane" --version)" ] ||
    fail "korvane --version does not run from the package"
cp "$package" "${2:-$work}/" 2>/dev/null
echo "install: ok ($(basename "$package"), $(du -h "$package" | cut -f1))"
