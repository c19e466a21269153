#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as BUILD_DIR), with
# JOBS parallel jobs (all cores by default): everything, or only the target
# that BUILD_TARGET names (as scripts/run.sh builds only the program).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/folders.sh
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
