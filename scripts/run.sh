#!/usr/bin/env bash
# Builds the program and starts it from the project folder, where data/ is.
# Without a display it runs on a virtual one, which stops when it ends. The
# program's exit status is the script's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BOUNCER_TESTS=OFF scripts/build.sh -DBOUNCER_TESTS=OFF -DBOUNCER_BENCH=OFF
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: there is no display, so the program runs on a virtual one (Xvfb) that cannot be seen" >&2
  source scripts/display.sh  # its exit trap stops the virtual display
fi
# In the background, so that the script outlives the program and passes on
# Ctrl-C and SIGTERM; a background command starts with Ctrl-C ignored, which
# the program would keep, so env gives it the default action back.
env --default-signal=INT,QUIT "${BUILD_DIR:-build}/bin/bouncer" &
program=$!
trap 'kill -INT "$program" 2>/dev/null || true' INT
trap 'kill -TERM "$program" 2>/dev/null || true' TERM
# A signal that the script passes on interrupts the wait; wait again until
# the program has ended.
while kill -0 "$program" 2>/dev/null; do
  wait "$program" || true
done
status=0
wait "$program" || status=$?
exit "$status"
