#!/usr/bin/env bash
# Sourced: makes sure DISPLAY names a working X display, starting a virtual
# one (scripts/xvfb.sh, 1280x1024) when there is none, which stops when the
# sourcing script ends.
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
  # Set first, so that a signal while the display starts stops it too.
  trap bouncer_stop_xvfb EXIT
  bouncer_start_xvfb
fi
