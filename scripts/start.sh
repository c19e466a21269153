#!/usr/bin/env bash
# Starts a built program from the project folder, where data/ is (scripts/run.sh
# builds the program, then comes here). Without a display that answers it
# runs on a virtual one, which stops when the program ends.
#   scripts/start.sh PROGRAM
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: ${0##*/} PROGRAM    (a built program, such as build/bin/bouncer)" >&2
  exit 2
fi
if [ ! -f "$1" ] || [ ! -x "$1" ]; then
  echo "${0##*/}: $1 is not a program that can be started (scripts/build.sh builds build/bin/bouncer)" >&2
  exit 2
fi
program_file=$(realpath "$1")
cd "$(dirname "$0")/.."
# Until the program starts, a signal ends the script with the status of that
# signal, and the exit trap of display.sh stops a virtual display it has
# started. (Left to itself, bash lets Ctrl-C pass when a command it waits
# for survives it.)
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 131' QUIT
trap 'exit 143' TERM
source scripts/display.sh
# The script becomes the program, in the same process: every signal meant
# for the script (Ctrl-C, SIGTERM, SIGHUP) reaches the program, once, and
# its exit status is the script's.
bouncer_stop_xvfb_after_exec
exec "$program_file"
