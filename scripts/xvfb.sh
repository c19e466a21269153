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
#   bouncer_stop_xvfb_after_exec                has it stopped once this process
#                                               has ended, even as the program
#                                               that the shell execs
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  if [ "$1" = --keeper ]; then
    # scripts/xvfb.sh --keeper SERVER OWNER, with standard input a pipe whose
    # write end OWNER holds: stops SERVER at the end of that input (every
    # holder has ended) or once OWNER is gone (should a child of the
    # program's still hold the pipe).
    while kill -0 "$3" 2>/dev/null; do
      read -r -t 1 _ || [ $? -gt 128 ] || break
    done
    kill "$2" 2>/dev/null
    exit 0
  fi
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
  DISPLAY=":$(head -n 1 "$number")"
  export DISPLAY
  rm -f "$number"
}

bouncer_stop_xvfb() {
  if [ -n "${BOUNCER_XVFB_PID:-}" ]; then kill "$BOUNCER_XVFB_PID" 2>/dev/null || true; fi
}

bouncer_stop_xvfb_after_exec() {
  [ -n "${BOUNCER_XVFB_PID:-}" ] || return 0
  local keeper sid keeper_input i
  # The keeper reads the pipe that this shell holds open, as the program it
  # execs will (the descriptor stays open across exec).
  # shellcheck disable=SC2034 # only the open descriptor matters
  exec {keeper_input}> >(exec setsid bash "${BASH_SOURCE[0]}" --keeper "$BOUNCER_XVFB_PID" "$$" >/dev/null 2>&1)
  keeper=$!
  # Until the keeper has a session of its own, a signal to this shell's
  # process group would end it too; this shell's exit trap stops the
  # display until then.
  for ((i = 0; i < 500; i++)); do
    read -r _ _ _ _ _ sid _ 2>/dev/null <"/proc/$keeper/stat" || break
    [ "$sid" = "$keeper" ] && return 0
    sleep 0.01
  done
  echo "${0##*/}: the virtual display's keeper did not start" >&2
  return 1
}
