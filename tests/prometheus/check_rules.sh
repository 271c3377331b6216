#!/usr/bin/env bash
# The alerting rules shipped for Prometheus: valid, and firing as their unit tests expect.
set -euo pipefail
cd "$(dirname "$0")"
command -v promtool >/dev/null || { echo "promtool missing (Debian's prometheus package)"; exit 77; }
promtool check rules ../../packaging/prometheus/korvane-rules.yml
promtool test rules korvane-rules.test.yml
