#!/usr/bin/env bash
# The program, started as a user starts it, on a virtual display of its own:
# a bang, a wall and a string are placed from the menu and play; then the
# program is ended through "EXIT", the Escape key, or the window's close
# control. Each must end with status 0, with nothing on the console, no crash
# and no sanitizer report (the sanitizer build runs this too). The sound
# system runs on OpenAL Soft's silent output, so that the sounds play without
# a device. Last, with no audio device at all: the program warns once, plays
# on in silence and ends through Escape.
set -u
bouncer=$1
x_tool=$2
failures=0

# A display of its own: Xvfb picks a free number and tells it once it accepts
# clients. It does not reset between two runs of the program (an X server
# resets when its last client leaves, and a program starting just then would
# find no display).
number=$(mktemp)
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$number" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$number"' EXIT
for _ in $(seq 1 200); do [ -s "$number" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$number")"

# Press and hold at (x, y) until the menu opens, drag to (tx, ty), release.
choose() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 1
  xdotool mousemove "$3" "$4"
  sleep 0.3
  xdotool mouseup 1
  sleep 0.3
}

for path in menu escape close no-device; do
  log=$(mktemp)
  drivers=null
  [ "$path" = no-device ] && drivers=no-such-driver
  ALSOFT_DRIVERS=$drivers "$bouncer" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    [ "$("$x_tool" pixel 640 512 2>/dev/null)" = "0" ] && break
    sleep 0.1
  done
  sleep 0.5
  choose 300 512 325 555  # "bang": balls fly to the right
  choose 500 412 525 369  # "string", across their path
  choose 650 412 600 412  # "wall", across their path
  sleep 4
  wall=$("$x_tool" pixel 650 500)
  alive=yes
  kill -0 "$pid" 2>/dev/null || alive=no
  case $path in
    menu) choose 60 512 60 462 ;;  # the system menu's upper half
    escape | no-device) xdotool key Escape ;;
    close) "$x_tool" close >/dev/null ;;
  esac
  status=timeout
  for _ in $(seq 1 200); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      break
    fi
    sleep 0.1
  done
  if [ "$status" = timeout ]; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  if [ "$alive" != yes ]; then
    echo "FAIL [$path]: the program ended before the exit path was used (status $status)"
    failures=$((failures + 1))
  elif [ "${wall:-0}" -lt 128 ]; then
    echo "FAIL [$path]: no wall on the screen (darkness ${wall:-none} at 650,500)"
    failures=$((failures + 1))
  elif [ "$status" != 0 ]; then
    echo "FAIL [$path]: exit status $status, wanted 0"
    failures=$((failures + 1))
  elif grep -Eq "Sanitizer|runtime error" "$log"; then
    echo "FAIL [$path]: sanitizer report"
    failures=$((failures + 1))
  elif [ "$path" = no-device ] && { [ "$(grep -c . "$log")" != 1 ] || ! grep -q "^OF_WARNING: .*audio device" "$log"; }; then
    echo "FAIL [$path]: wanted exactly one line on the console, a warning about the audio device"
    failures=$((failures + 1))
  elif [ "$path" != no-device ] && grep -q . "$log"; then
    echo "FAIL [$path]: the console was not quiet"
    failures=$((failures + 1))
  else
    echo "ok   [$path]: status 0"
  fi
  if [ "$failures" -gt 0 ]; then sed 's/^/    /' "$log" | head -n 60; fi
  rm -f "$log"
done

echo "$((4 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
