#!/usr/bin/env bash
# scripts/start.sh (how scripts/run.sh starts the program once it is built)
# with no display, so on the virtual display that it starts:
# - SIGHUP to the script alone (its terminal gone): passed on, the program
#   ends through its teardown with 129, the script with the same status, and
#   the virtual display goes with them.
# - Ctrl-C while the virtual display is still starting: the script ends and
#   leaves no display behind.
# The script runs in a process group of its own, as a terminal's foreground
# job, with Ctrl-C's default action. Every wait is bounded.
set -u
bouncer=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
failures=0
cases=0

# The Xvfb that the script finds first on its PATH: it writes its process id
# (the virtual display's session) to xvfb.pid, then becomes the real server
# after XVFB_DELAY seconds, a display slow to start.
mkdir "$work/bin"
cat >"$work/bin/Xvfb" <<WRAPPER
#!/bin/sh
echo \$\$ >"$work/xvfb.pid"
sleep "\${XVFB_DELAY:-0}"
exec "$(command -v Xvfb)" "\$@"
WRAPPER
chmod +x "$work/bin/Xvfb"

script=""
session=""
cleanup() {
  [ -n "$script" ] && kill -KILL -- "-$script" 2>/dev/null
  [ -n "$session" ] && kill -KILL -- "-$session" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# waitFor SECONDS COMMAND...: true once COMMAND succeeds, false after SECONDS.
waitFor() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}
exists() { [ -s "$1" ]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
sessionGone() { ! pgrep -s "$1" >/dev/null; }
programOf() { pgrep -P "$1" -x bouncer; }
windowShown() {
  xwininfo -display "$1" -root -children 2>/dev/null | grep -Eq '^ +[1-9][0-9]* child'
}

# start DELAY: starts the script on the program; sets `script`, and `session`
# once the display has begun to start.
start() {
  rm -f "$work/script.pid" "$work/script.status" "$work/xvfb.pid"
  script=""
  session=""
  env -u DISPLAY PATH="$work/bin:$PATH" XVFB_DELAY="$1" ALSOFT_DRIVERS=null WORK="$work" perl -e '
    my $pid = fork() // die "fork: $!";
    if ($pid == 0) { setpgrp(0, 0); $SIG{INT} = "DEFAULT"; exec(@ARGV) or exit 127; }
    open(my $f, ">", "$ENV{WORK}/script.pid.new") or die; print $f "$pid\n"; close $f;
    rename("$ENV{WORK}/script.pid.new", "$ENV{WORK}/script.pid");
    waitpid($pid, 0);
    my $how = ($? & 127) ? "killed by signal " . ($? & 127) : "exit " . ($? >> 8);
    open($f, ">", "$ENV{WORK}/script.status.new") or die; print $f "$how\n"; close $f;
    rename("$ENV{WORK}/script.status.new", "$ENV{WORK}/script.status");
  ' bash "$root/scripts/start.sh" "$bouncer" >"$work/log" 2>&1 &
  waitFor 30 exists "$work/script.pid" && script=$(cat "$work/script.pid")
  waitFor 30 exists "$work/xvfb.pid" && session=$(cat "$work/xvfb.pid")
  [ -n "$script" ] && [ -n "$session" ]
}

# judge NAME PROBLEM: a case passes when PROBLEM is empty.
judge() {
  cases=$((cases + 1))
  if [ -z "$2" ]; then
    echo "ok   [$1]"
    return
  fi
  failures=$((failures + 1))
  echo "FAIL [$1]: $2"
  sed 's/^/    /' "$work/log" | head -n 40
}

status() { cat "$work/script.status" 2>/dev/null || echo "still running"; }

# SIGHUP to the script alone, once the program's window is up.
problem=""
if ! start 0; then
  problem="the script did not start the virtual display"
else
  program=""
  waitFor 60 programOf "$script" && program=$(programOf "$script")
  display=""
  [ -n "$program" ] && display=$(tr '\0' '\n' <"/proc/$program/environ" | sed -n 's/^DISPLAY=//p')
  if [ -z "$display" ] || ! waitFor 60 windowShown "$display"; then
    problem="the program's window never appeared"
  else
    sleep 1
    kill -HUP "$script"
    if ! waitFor 60 exists "$work/script.status"; then
      problem="the script still runs 60 s after SIGHUP"
    elif [ "$(status)" != "exit 129" ]; then
      problem="the script ended with '$(status)', wanted 'exit 129' (the program's teardown on SIGHUP)"
    elif ! waitFor 10 ended "$program"; then
      problem="the program outlived the script"
    elif ! waitFor 10 sessionGone "$session"; then
      problem="the virtual display outlived the script"
    fi
  fi
fi
judge "SIGHUP to the script: passed on, status 129, display gone" "$problem"

# Ctrl-C while the virtual display is still starting (it takes 3 s here).
problem=""
if ! start 3; then
  problem="the script did not begin to start the virtual display"
elif programOf "$script" >/dev/null; then
  problem="the program started before the display was up"
else
  kill -INT -- "-$script"
  if ! waitFor 30 exists "$work/script.status"; then
    problem="the script still runs 30 s after Ctrl-C"
  elif ! waitFor 15 sessionGone "$session"; then
    problem="the virtual display is still there after Ctrl-C (script: $(status))"
  fi
fi
judge "Ctrl-C while the display starts: no display left ($(status))" "$problem"

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
