#!/usr/bin/env bash
# Builds the program and starts it from the project folder, where data/ is.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BOUNCER_TESTS=OFF scripts/build.sh -DBOUNCER_TESTS=OFF -DBOUNCER_BENCH=OFF
[ -n "${DISPLAY:-}" ] || source scripts/display.sh
exec build/bouncer
