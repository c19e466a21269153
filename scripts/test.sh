#!/usr/bin/env bash
# Builds everything and runs every test, on a virtual display when there is
# no display. JOBS sets the parallel build and test jobs (all cores by
# default); BUILD_DIR the folder of the normal build (build/ by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
export BUILD_DIR=${BUILD_DIR:-build}
scripts/build.sh -DBOUNCER_TESTS=ON
source scripts/display.sh
(cd "$BUILD_DIR" && ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600)
# The reliability tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the short soak, the real program's exit paths, bad data, missing devices,
# the load fuzz), and the loaders under libFuzzer for 20 s each.
scripts/build-asan.sh
scripts/fuzz.sh 20
cd build-asan
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 900 -L reliability
