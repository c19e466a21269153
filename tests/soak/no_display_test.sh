#!/usr/bin/env bash
# Without a display the program says so on the console and exits non-zero,
# without a crash, a hang or a sanitizer report: DISPLAY unset, empty,
# naming a display where no server runs, and a display that goes away while
# the program runs.
set -u
bouncer=$1
failures=0
cases=0

# A display number where no server runs (far above those the other tests
# start their servers on).
dead=""
for n in $(seq 4900 4999); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then dead=":$n"; break; fi
done

# judge NAME STATUS LOG
judge() {
  cases=$((cases + 1))
  if [ "$2" -eq 0 ] || [ "$2" -ge 124 ]; then
    echo "FAIL [$1]: exit status $2 (wanted a non-zero status of its own, no crash, no hang)"
  elif ! grep -Eqi "display|X connection|X server" "$3"; then
    echo "FAIL [$1]: no message about the display"
  elif grep -Eq "Sanitizer|runtime error|Segmentation" "$3"; then
    echo "FAIL [$1]: a crash or sanitizer report"
  else
    echo "ok   [$1]: status $2: $(grep -Ei "display|X connection|X server" "$3" | head -n 1)"
    return
  fi
  failures=$((failures + 1))
  sed 's/^/    /' "$3" | head -n 40
}

log=$(mktemp)
trap 'rm -f "$log"' EXIT

timeout 30 env -u DISPLAY "$bouncer" >"$log" 2>&1
judge "DISPLAY unset" $? "$log"
timeout 30 env DISPLAY= "$bouncer" >"$log" 2>&1
judge "DISPLAY empty" $? "$log"
timeout 30 env DISPLAY="$dead" "$bouncer" >"$log" 2>&1
judge "DISPLAY $dead, no server" $? "$log"

# A display that dies under the running program.
source "$(dirname "$0")/../../scripts/xvfb.sh"
bouncer_start_xvfb
lost=$DISPLAY
# The server goes once the program's window is on it (or after 30 s).
(
  for _ in $(seq 1 300); do
    xwininfo -display "$lost" -root -children 2>/dev/null | grep -Eq '^ +[1-9][0-9]* child' && break
    sleep 0.1
  done
  sleep 1
  kill "$BOUNCER_XVFB_PID"
) &
timeout 60 env DISPLAY="$lost" ALSOFT_DRIVERS=null "$bouncer" >"$log" 2>&1
status=$?
if grep -q "cannot open the X display" "$log"; then
  echo "FAIL [display lost while the program runs]: the program never reached the display"
  failures=$((failures + 1))
  cases=$((cases + 1))
else
  judge "display $lost lost while the program runs" "$status" "$log"
fi
wait

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
