#!/usr/bin/env bash
# Builds the logic and widget tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitize/ and runs them; any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sanitize -DKORVANE_WERROR=ON -DKORVANE_SANITIZE=ON -DKORVANE_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-sanitize -j"$(nproc)" --target korvane_tests korvane_gui_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
cd build-sanitize
# The sanitizers' own checks need spare descriptors (they probe memory through a pipe), so
# the test that uses up every descriptor of the process runs in the plain build only.
ctest --output-on-failure -j"$(nproc)" -E '^(e2e|layers)\.|RunningOutOfDescriptors'
