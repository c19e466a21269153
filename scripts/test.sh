#!/usr/bin/env bash
# Builds everything and runs every test, on a virtual display when there is
# no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh -DBOUNCER_TESTS=ON
source scripts/display.sh
cd build
ctest --output-on-failure -j "$(nproc)" --timeout 600
