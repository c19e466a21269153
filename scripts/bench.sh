#!/usr/bin/env bash
# Builds as the program is built and runs the benchmarks, on a virtual display
# when there is no display. Extra arguments go to the benchmark binary, e.g.
#   scripts/bench.sh --benchmark_filter=Collision
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/folders.sh
scripts/build.sh -DBOUNCER_BENCH=ON
source scripts/display.sh
"$BUILD_DIR/bench/bouncer_bench" "$@"
