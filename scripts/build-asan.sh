#!/usr/bin/env bash
# Configures build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer
# and builds what the reliability tests run. JOBS sets the parallel build
# jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOUNCER_SANITIZE=ON -DBOUNCER_TESTS=ON \
  -DBOUNCER_BENCH=OFF >/dev/null
cmake --build build-asan -j "${JOBS:-$(nproc)}" --target bouncer bouncer_soak bouncer_fuzz_load \
  bouncer_reliability_tests bouncer_e2e
