#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the logic and widget tests
# and the end-to-end tests of the real binary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
bash scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)"
