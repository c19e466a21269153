#!/usr/bin/env bash
# Configures build-asan/ (BUILD_DIR-asan/ when BUILD_DIR is set) with
# AddressSanitizer and UndefinedBehaviorSanitizer and builds what the
# reliability tests run. JOBS sets the parallel build jobs (all cores by
# default).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
out=${BUILD_DIR%/}-asan
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOUNCER_SANITIZE=ON -DBOUNCER_TESTS=ON \
  -DBOUNCER_BENCH=OFF >/dev/null
cmake --build "$out" -j "${JOBS:-$(nproc)}" --target bouncer bouncer_soak bouncer_fuzz_load \
  bouncer_reliability_tests bouncer_e2e
