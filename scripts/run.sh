#!/usr/bin/env bash
# Builds the program and starts it from the project folder, where data/ is
# (scripts/start.sh). Without a display that answers it runs on a virtual
# one, which stops when it ends. The program's exit status is the script's.
# Only the program is built, in build/ (or BUILD_DIR) as scripts/build.sh
# configures it, so the tests and benchmarks stay switched on in that
# folder's cache for a later scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/folders.sh
BUILD_TARGET=bouncer scripts/build.sh
exec scripts/start.sh "$BUILD_DIR/bin/bouncer"
