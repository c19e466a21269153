#!/usr/bin/env bash
# Starts a built program from the project folder, where data/ is (scripts/run.sh
# builds the program, then comes here). Without a display it runs on a virtual
# one, which stops when the script ends. The program's exit status is the
# script's.
#   scripts/start.sh PROGRAM
set -euo pipefail
program_file=$(realpath "$1")
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: there is no display, so the program runs on a virtual one (Xvfb) that cannot be seen" >&2
  source scripts/display.sh  # its exit trap stops the virtual display
fi
# In the background, so that the script outlives the program and passes on
# Ctrl-C, SIGTERM and SIGHUP (the terminal gone); a background command starts
# with Ctrl-C ignored, which the program would keep, so env gives it the
# default action back.
env --default-signal=INT,QUIT "$program_file" &
program=$!
trap 'kill -INT "$program" 2>/dev/null || true' INT
trap 'kill -TERM "$program" 2>/dev/null || true' TERM
trap 'kill -HUP "$program" 2>/dev/null || true' HUP
# A signal that the script passes on interrupts the wait; wait again until
# the program has ended.
while kill -0 "$program" 2>/dev/null; do
  wait "$program" || true
done
status=0
wait "$program" || status=$?
exit "$status"
