#!/usr/bin/env bash
# Builds everything and runs every test, on a virtual display when there is
# no display that answers. JOBS sets the parallel build and test jobs (all
# cores by default); BUILD_DIR the folder of the normal build (build/ by
# default), next to which the sanitizer and fuzz builds go (BUILD_DIR-asan/,
# BUILD_DIR-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/folders.sh
scripts/build.sh -DBOUNCER_TESTS=ON
source scripts/display.sh
(cd "$BUILD_DIR" && ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600)
# The reliability tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the short soak, the real program's exit paths, bad data, missing devices,
# the load fuzz).
scripts/build-asan.sh
(cd "$ASAN_DIR" && ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 900 -L reliability)
# Last, the loaders under libFuzzer for 20 s each.
scripts/fuzz.sh 20
