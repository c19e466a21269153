#!/usr/bin/env bash
# Sourced: makes sure DISPLAY names a working X display, starting a virtual
# one (scripts/xvfb.sh, 1280x1024) when there is none.
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
  bouncer_start_xvfb
  trap 'kill $BOUNCER_XVFB_PID 2>/dev/null || true' EXIT
fi
