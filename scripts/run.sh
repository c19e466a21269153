#!/usr/bin/env bash
# Builds the program and starts it from the project folder, where data/ is
# (scripts/start.sh). Without a display it runs on a virtual one, which stops
# when it ends. The program's exit status is the script's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BOUNCER_TESTS=OFF scripts/build.sh -DBOUNCER_TESTS=OFF -DBOUNCER_BENCH=OFF
exec scripts/start.sh "${BUILD_DIR:-build}/bin/bouncer"
