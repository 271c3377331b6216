#!/usr/bin/env bash
# Installs what is missing, builds and starts Korvane (arguments pass through).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build
bash scripts/build.sh
exec build/korvane "$@"
