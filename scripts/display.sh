#!/usr/bin/env bash
# Sourced: makes sure DISPLAY names an X display that answers, starting a
# virtual one (scripts/xvfb.sh, 1280x1024) when there is none, which stops
# when the sourcing script ends. A display that does not answer within 5 s
# (a stale DISPLAY, a server that is stopped or gone) counts as none. The
# one line that says so is in the name of the script that sourced this one.
bouncer_display_answers() {
  [ -n "${DISPLAY:-}" ] && timeout 5 xdpyinfo >/dev/null 2>&1
}
if ! bouncer_display_answers; then
  if [ -z "${DISPLAY:-}" ]; then
    bouncer_display_reason="there is no display"
  else
    bouncer_display_reason="the display $DISPLAY does not answer"
  fi
  bouncer_display_speaker=display.sh
  [ -f "${BASH_SOURCE[1]:-}" ] && bouncer_display_speaker=${BASH_SOURCE[1]}
  echo "${bouncer_display_speaker##*/}: $bouncer_display_reason, so a virtual one (Xvfb) stands in," \
    "which cannot be seen" >&2
  unset bouncer_display_reason bouncer_display_speaker
  source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
  # Set first, so that a signal while the display starts stops it too.
  trap bouncer_stop_xvfb EXIT
  bouncer_start_xvfb
fi
