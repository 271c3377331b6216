#!/usr/bin/env bash
# Installs the Debian packages Korvane needs, only those still missing, so it is
# quick when everything is there. Usage: setup.sh [build|test|bench|ci]...
set -euo pipefail

build_packages=(build-essential cmake pkg-config qt6-base-dev qt6-base-private-dev libgl-dev libgtest-dev
                libgmock-dev libbenchmark-dev libsystemd-dev libsodium-dev libssl-dev nettle-dev
                libcurl4-openssl-dev libxcb1-dev libxcb-keysyms1-dev fonts-liberation2
                fonts-dejavu-core)
# End-to-end tests: a virtual X server with a tray host, a window manager and a
# compositor, input driving, window properties, screenshots, a real NTP server and the
# scripted peers (python3); signed update files (minisign) on a loopback HTTPS server
# (openssl makes its certificate); the installed files' validators; a private session bus
# with a scripted StatusNotifierItem host and a scripted desktop portal (Debian's python3
# with its D-Bus bindings); a headless Wayland session (weston with XWayland); the
# accessibility bus and its Python client, which read the program as a screen reader does.
test_packages=(xvfb xauth xdotool trayer openbox xcompmgr x11-utils x11-apps imagemagick
               chrony python3 iproute2 procps tzdata minisign openssl desktop-file-utils
               appstream man-db dbus-daemon python3-dbus python3-gi weston xwayland
               at-spi2-core python3-pyatspi)
# promtool (Debian's prometheus package, without the server's recommends) validates the
# metrics for Prometheus.
lean_test_packages=(prometheus)
bench_packages=(ntpsec-ntpdig hyperfine time)
# CI's further checks: the format check, and the fuzz targets built with clang's libFuzzer.
ci_packages=(git clang-format clang libclang-rt-14-dev)

wanted=()
for set in "${@:-build}"; do
    case "$set" in
    build) wanted+=("${build_packages[@]}") ;;
    test) wanted+=("${build_packages[@]}" "${test_packages[@]}" "${lean_test_packages[@]}") ;;
    bench) wanted+=("${build_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
    ci) wanted+=("${ci_packages[@]}") ;;
    *) echo "setup.sh: unknown package set '$set'" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
lean=() full=()
for package in "${missing[@]}"; do
    if [[ " ${lean_test_packages[*]} " == *" $package "* ]]; then lean+=("$package"); else full+=("$package"); fi
done
[ ${#full[@]} -eq 0 ] ||
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${full[@]}"
[ ${#lean[@]} -eq 0 ] || "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    --no-install-recommends "${lean[@]}"
