#!/usr/bin/env bash
# Installs what is missing, builds only the program (not the tests and benchmarks) and
# starts Korvane; arguments pass through (korvane --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target korvane korvane-tray
if [ $# -eq 0 ]; then
    echo "Korvane is starting in the tray (the notification area): right-click its dial icon"
    echo "for the menu. Without a tray, its monitor window opens instead. Settings live in"
    echo "${XDG_CONFIG_HOME:-$HOME/.config}/Korvane/Korvane.ini; korvane --help lists the options."
fi
exec build/korvane "$@"
