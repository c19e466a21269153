#!/usr/bin/env bash
# Configures build-asan/ (BUILD_DIR-asan/ when BUILD_DIR is set) with
# AddressSanitizer and UndefinedBehaviorSanitizer and builds what the
# reliability tests run. JOBS sets the parallel build jobs (all cores by
# default).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/folders.sh
cmake -S . -B "$ASAN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOUNCER_SANITIZE=ON -DBOUNCER_TESTS=ON \
  -DBOUNCER_BENCH=OFF >/dev/null
cmake --build "$ASAN_DIR" -j "${JOBS:-$(nproc)}" --target bouncer bouncer_soak bouncer_fuzz_load \
  bouncer_reliability_tests bouncer_e2e
