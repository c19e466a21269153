#!/usr/bin/env bash
# Sourced: makes sure DISPLAY names a working X display, starting a virtual
# one (Xvfb, 1280x1024) when there is none.
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    BOUNCER_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    trap 'kill $BOUNCER_XVFB_PID 2>/dev/null || true' EXIT
    break
  done
fi
