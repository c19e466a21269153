#!/usr/bin/env bash
# The one place that starts a virtual X display, for the scripts and the
# end-to-end tests: Xvfb on a display number no one uses, which it writes
# with a newline to file descriptor FD once it accepts clients (it closes FD
# without a word when it cannot start). It does not reset when its last
# client leaves: a program starting just then would find no display.
#   scripts/xvfb.sh FD [WIDTHxHEIGHTxDEPTH]     becomes the server
#   source scripts/xvfb.sh; bouncer_start_xvfb  starts one in the background,
#                                               sets DISPLAY and BOUNCER_XVFB_PID
#   bouncer_stop_xvfb                           stops it, if one was started
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  exec Xvfb -displayfd "$1" -screen 0 "${2:-1280x1024x24}" -nolisten tcp -noreset
fi

bouncer_start_xvfb() {
  local number
  number=$(mktemp)
  # A session of its own, so that Ctrl-C in the terminal reaches the program
  # and not the display under it.
  setsid bash "${BASH_SOURCE[0]}" 1 >"$number" 2>/dev/null &
  BOUNCER_XVFB_PID=$!
  for _ in $(seq 1 200); do [ -s "$number" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n 1 "$number")"
  rm -f "$number"
}

bouncer_stop_xvfb() {
  if [ -n "${BOUNCER_XVFB_PID:-}" ]; then kill "$BOUNCER_XVFB_PID" 2>/dev/null || true; fi
}
