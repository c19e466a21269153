#!/usr/bin/env bash
# The full reliability run under AddressSanitizer and UndefinedBehaviorSanitizer:
# builds build-asan/ (BUILD_DIR-asan/ when BUILD_DIR is set), runs the seeded
# soak (200,000 frames, 1,000,000 pointer events by default), then a long
# mutation loop over the data files' loading.
#   scripts/soak.sh [seed] [frames] [events]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build-asan.sh
source scripts/folders.sh
# The sanitizer options of the reliability tests (set in tests/soak/CMakeLists.txt).
source "$ASAN_DIR/tests/soak/sanitizer_environment.sh"
seed=${1:-1}
"$ASAN_DIR/tests/soak/bouncer_soak" --seed "$seed" --frames "${2:-200000}" --events "${3:-1000000}" --progress 20000
"$ASAN_DIR/tests/soak/bouncer_fuzz_load" --seed "$seed" --rounds 20000
