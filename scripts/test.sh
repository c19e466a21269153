#!/usr/bin/env bash
# Builds everything and runs every test, on a virtual display when there is
# no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh -DBOUNCER_TESTS=ON
source scripts/display.sh
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 600)
# The reliability tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the short soak, exit paths, bad data, missing devices, the load fuzz).
scripts/build-asan.sh
cd build-asan
ctest --output-on-failure -j "$(nproc)" --timeout 900 -L reliability
