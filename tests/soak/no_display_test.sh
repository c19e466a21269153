#!/usr/bin/env bash
# Without a display the program says so on the console and exits non-zero,
# without a crash or a sanitizer report: DISPLAY unset, empty, and naming a
# display where no server runs.
set -u
bouncer=$1
failures=0

dead=""
for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then dead=":$n"; break; fi
done

run_case() {
  local name=$1; shift
  local log status
  log=$(mktemp)
  timeout 30 "$@" "$bouncer" >"$log" 2>&1
  status=$?
  if [ "$status" -eq 0 ] || [ "$status" -ge 124 ]; then
    echo "FAIL [$name]: exit status $status (wanted a non-zero status of its own, no crash, no hang)"
    failures=$((failures + 1))
  elif ! grep -qi "display" "$log"; then
    echo "FAIL [$name]: no message about the display"
    failures=$((failures + 1))
  elif grep -Eq "Sanitizer|runtime error|Segmentation" "$log"; then
    echo "FAIL [$name]: a crash or sanitizer report"
    failures=$((failures + 1))
  else
    echo "ok   [$name]: status $status: $(head -n 1 "$log")"
  fi
  [ "$failures" -eq 0 ] || sed 's/^/    /' "$log" | head -n 40
  rm -f "$log"
}

run_case "DISPLAY unset" env -u DISPLAY
run_case "DISPLAY empty" env DISPLAY=
run_case "DISPLAY $dead, no server" env DISPLAY="$dead"

echo "$((3 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
