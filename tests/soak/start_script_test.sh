#!/usr/bin/env bash
# scripts/start.sh (how scripts/run.sh starts the program once it is built):
# - SIGHUP to the script alone (its terminal gone): the program ends through
#   its teardown with 129, the script with the same status, and the virtual
#   display goes with them.
# - Ctrl-C while the virtual display is still starting: the script ends and
#   leaves no display behind.
# - Ctrl-C, or SIGTERM to the script alone, the moment the program's process
#   appears: nothing is lost; the script, the program and the display end.
# - Ctrl-C once the program runs on a display that has stopped answering:
#   the program takes it once, so it ends through its grace period rather
#   than at once (as a second signal makes it end).
# - A DISPLAY that does not answer is treated as none, with one line that
#   says so (scripts/display.sh, which the other scripts share): a display
#   number where no server runs, and a server that is stopped.
# - Wrong arguments: the usage, status 2.
# The script runs in a process group of its own, as a terminal's foreground
# job, with Ctrl-C's default action. Every wait is bounded.
set -u
bouncer=$(realpath "$1")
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

# A display number where no server runs (far above those the other tests
# start their servers on).
dead=""
for n in $(seq 4900 4999); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then dead=":$n"; break; fi
done

script=""
session=""
own_xvfb=""
# What a failed case leaves running: the script's process group and the
# virtual display's session.
stopLeftovers() {
  [ -n "$script" ] && kill -KILL -- "-$script" 2>/dev/null
  [ -n "$session" ] && kill -KILL -- "-$session" 2>/dev/null
  script=""
  session=""
}
cleanup() {
  stopLeftovers
  [ -n "$own_xvfb" ] && kill -KILL "$own_xvfb" 2>/dev/null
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
# The program runs in the script's process group.
programOf() { pgrep -g "$1" -x bouncer; }
windowShown() {
  xwininfo -display "$1" -root -children 2>/dev/null | grep -Eq '^ +[1-9][0-9]* child'
}
displayOf() { tr '\0' '\n' <"/proc/$1/environ" | sed -n 's/^DISPLAY=//p'; }

# start DELAY [NAME=VALUE...]: starts the script on the program, without a
# DISPLAY unless one is given; sets `script`, and `session` once the display
# has begun to start.
start() {
  local delay=$1
  shift
  stopLeftovers
  rm -f "$work/script.pid" "$work/script.status" "$work/xvfb.pid"
  env -u DISPLAY PATH="$work/bin:$PATH" XVFB_DELAY="$delay" ALSOFT_DRIVERS=null WORK="$work" "$@" perl -e '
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

# atProgramStart SIGNAL TARGET: polls without a pause for the program's
# process to appear in the script's process group, then sends SIGNAL to
# TARGET (a process id, or minus a group's); prints the process id and what
# it was running. The script's own process counts once it runs the program;
# a child counts as soon as it runs env or the program, or is a copy of the
# shell with Ctrl-C ignored (a background command on its way to either).
atProgramStart() {
  perl -e '
    my ($script, $program, $signal, $target) = @ARGV;
    sub slurp { open(my $f, "<", $_[0]) or return ""; local $/; return <$f> // ""; }
    my $deadline = time + 30;
    while (time < $deadline) {
      for my $pid ($script, split(" ", slurp("/proc/$script/task/$script/children"))) {
        my $stat = slurp("/proc/$pid/stat");
        $stat =~ s/^.*\) // or next;
        next unless (split(/ /, $stat))[2] == $script;
        my $first = (split(/\0/, slurp("/proc/$pid/cmdline")))[0] // "";
        my ($ignored) = slurp("/proc/$pid/status") =~ /^SigIgn:\s*([0-9a-f]+)/m;
        my $what = $first eq $program ? "the program"
                 : $first =~ m{(^|/)env$} ? "env"
                 : ($pid != $script && hex($ignored // 0) & 2) ? "a copy of the shell" : next;
        kill($signal, $target) or die "kill: $!";
        print "$pid ($what)\n";
        exit 0;
      }
    }
    exit 1;
  ' "$script" "$bouncer" "$1" "$2"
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
# endedBy NUMBER: whether the script ended with the status of signal NUMBER,
# its own exit with 128 + NUMBER or killed by the signal.
endedBy() { [ "$(status)" = "exit $((128 + $1))" ] || [ "$(status)" = "killed by signal $1" ]; }

# startShown [VARIABLE=VALUE...]: starts the script (with those variables)
# on a virtual display that starts at once and waits until the program's
# window is up; sets `program` and `display`, or `problem` and fails.
startShown() {
  program=""
  display=""
  if ! start 0 "$@"; then
    problem="the script did not start a virtual display"
    return 1
  fi
  waitFor 60 programOf "$script" && program=$(programOf "$script")
  [ -n "$program" ] && display=$(displayOf "$program")
  if [ -z "$display" ] || ! waitFor 60 windowShown "$display"; then
    problem="the program's window never appeared"
    return 1
  fi
  sleep 1
}

# SIGHUP to the script alone, once the program's window is up.
problem=""
if startShown; then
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

# A signal the moment the program's process appears, several times: it ends
# the script with the signal's status (the program's, or the script's own
# when the program had not yet begun), and nothing is left running.
#   signalAtProgramStart NAME NUMBER TARGET-KIND TRIES
signalAtProgramStart() {
  local name=$1 number=$2 kind=$3 tries=$4 problem="" seen="" try hit target
  for try in $(seq 1 "$tries"); do
    if ! start 0.5; then
      problem="try $try: the script did not start the virtual display"
      break
    fi
    target=$script
    [ "$kind" = group ] && target=-$script
    if ! hit=$(atProgramStart "$name" "$target"); then
      problem="try $try: the program's process never appeared"
      break
    fi
    if ! waitFor 30 exists "$work/script.status"; then
      problem="try $try: the script still runs 30 s after $name sent when $hit appeared"
    elif ! endedBy "$number"; then
      problem="try $try: the script ended with '$(status)' after $name sent when $hit appeared"
    elif ! waitFor 10 ended "${hit%% *}"; then
      problem="try $try: process ${hit%% *} outlived the script"
    elif ! waitFor 15 sessionGone "$session"; then
      problem="try $try: the virtual display outlived the script"
    fi
    seen="$seen${seen:+; }$(status) at ${hit#* }"
    [ -n "$problem" ] && break
  done
  judge "$name to the script's $kind the moment the program's process appears, $tries tries: $seen" "$problem"
}
signalAtProgramStart INT 2 group 8
signalAtProgramStart TERM 15 process 3

# Ctrl-C once the program runs, on a display that has stopped answering: a
# single signal gives the program its few seconds of grace; a second one (a
# signal delivered twice) would end it at once.
problem=""
if startShown; then
  kill -STOP "$session"
  # Time for the program to come to wait on the server.
  sleep 2
  kill -INT -- "-$script"
  sleep 2
  if ended "$program"; then
    problem="the program ended within 2 s of a single Ctrl-C to a hung display: it took the signal twice"
  elif ! waitFor 30 exists "$work/script.status"; then
    problem="the script still runs 30 s after Ctrl-C"
  elif [ "$(status)" != "exit 130" ]; then
    problem="the script ended with '$(status)', wanted 'exit 130'"
  fi
fi
if [ -n "$session" ]; then
  kill -CONT "$session" 2>/dev/null
  if [ -z "$problem" ] && ! waitFor 15 sessionGone "$session"; then
    problem="the virtual display outlived the script"
  fi
fi
judge "Ctrl-C once on a hung display: the program takes it once ($(status))" "$problem"

# A DISPLAY where no server runs: the script says so on one line and runs
# the program on a virtual display instead.
problem=""
if [ -z "$dead" ]; then
  problem="no free display number in 4900-4999"
elif startShown DISPLAY="$dead"; then
  if [ "$display" = "$dead" ]; then
    problem="the program ran on $dead"
  elif [ "$(grep -c "$dead" "$work/log")" != 1 ] || ! grep -q "^start.sh: .*$dead.* not answer" "$work/log"; then
    problem="no single line from start.sh that $dead does not answer"
  else
    # SIGTERM ends it, through its teardown once it has set that up.
    kill -TERM "$script"
    if ! waitFor 60 exists "$work/script.status"; then
      problem="the script still runs 60 s after SIGTERM"
    elif ! endedBy 15; then
      problem="the script ended with '$(status)', wanted the status of SIGTERM"
    elif ! waitFor 15 sessionGone "$session"; then
      problem="the virtual display outlived the script"
    fi
  fi
fi
judge "DISPLAY $dead, no server: said, run on a virtual display" "$problem"

# scripts/display.sh, sourced, with DISPLAY set to each kind of display: it
# keeps one that answers, without a word; in place of one that does not, it
# says so on one line, within a bound, and starts a virtual display that
# answers and that stops when the sourcing shell ends.
source "$root/scripts/xvfb.sh"
bouncer_start_xvfb
own_xvfb=$BOUNCER_XVFB_PID
live=$DISPLAY
unset BOUNCER_XVFB_PID
# sourced DISPLAY: the sourcing shell prints the display it ends up with,
# whether that one answers, and its virtual display's process id.
sourced() {
  env DISPLAY="$1" timeout 40 bash -c '
    source "$1"
    echo "display=$DISPLAY"
    timeout 10 xdpyinfo >/dev/null 2>&1 && echo answers
    echo "xvfb=${BOUNCER_XVFB_PID:-}"
  ' sourced "$root/scripts/display.sh" >"$work/out" 2>"$work/log"
}
for kind in answering empty dead stopped; do
  problem=""
  case $kind in
    answering) given=$live ;;
    empty) given="" ;;
    dead) given=$dead ;;
    stopped)
      given=$live
      kill -STOP "$own_xvfb"
      ;;
  esac
  began=$SECONDS
  sourced "$given"
  took=$((SECONDS - began))
  [ "$kind" = stopped ] && kill -CONT "$own_xvfb"
  result=$(sed -n 's/^display=//p' "$work/out")
  xvfb=$(sed -n 's/^xvfb=//p' "$work/out")
  lines=$(grep -c . "$work/log")
  if ! grep -q '^answers$' "$work/out"; then
    problem="the display it left (DISPLAY '$result') does not answer (${took} s)"
  elif [ "$kind" = answering ]; then
    if [ "$result" != "$live" ] || [ "$lines" != 0 ] || [ -n "$xvfb" ]; then
      problem="a display that answers was not kept as it is, without a word (DISPLAY '$result', $lines lines)"
    fi
  elif [ "$result" = "$given" ] || [ -z "$xvfb" ]; then
    problem="no virtual display in place of '$given'"
  elif [ "$lines" != 1 ] || ! grep -q "^display.sh: " "$work/log"; then
    problem="not one line from display.sh about '$given' ($lines lines)"
  elif [ -n "$given" ] && ! grep -q "$given.* not answer" "$work/log"; then
    problem="its line does not say that $given does not answer"
  elif ! waitFor 15 ended "$xvfb"; then
    problem="the virtual display outlived the shell that sourced display.sh"
  fi
  judge "display.sh with a DISPLAY $kind ('$given'): $(head -n 1 "$work/log"), ${took} s" "$problem"
done
kill "$own_xvfb" 2>/dev/null

# Wrong arguments: the usage, status 2, at once, without starting anything.
missing=$work/no-such-program
for args in "" "$bouncer $bouncer" "$missing"; do
  problem=""
  rm -f "$work/xvfb.pid"
  # shellcheck disable=SC2086 # the arguments split at spaces on purpose
  timeout 30 env DISPLAY="$dead" PATH="$work/bin:$PATH" bash "$root/scripts/start.sh" $args >"$work/log" 2>&1
  code=$?
  if [ "$code" != 2 ]; then
    problem="status $code, wanted 2"
  elif ! grep -q "^usage: .*start.sh PROGRAM" "$work/log" && ! grep -q "^start.sh: .*$missing" "$work/log"; then
    problem="no usage, nor a line from start.sh that names the missing program"
  elif grep -Eq "unbound variable|run.sh" "$work/log"; then
    problem="a line from bash, or one that names run.sh"
  elif [ -e "$work/xvfb.pid" ]; then
    problem="it started a virtual display"
  fi
  judge "start.sh ${args:-without an argument}: $(head -n 1 "$work/log")" "$problem"
done

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
