#!/usr/bin/env bash
# A seed names one run: the same seed twice gives the same run, frame by frame
# (the progress lines and the closing counts compared), so that a failure
# found with a seed can be repeated.
set -u
soak=$1
first=$(mktemp)
second=$(mktemp)
trap 'rm -f "$first" "$second"' EXIT
"$soak" --seed 5 --frames 6000 --events 30000 --progress 250 >"$first" 2>/dev/null || { echo "FAIL: first run"; cat "$first"; exit 1; }
"$soak" --seed 5 --frames 6000 --events 30000 --progress 250 >"$second" 2>/dev/null || { echo "FAIL: second run"; exit 1; }
if ! diff "$first" "$second"; then
  echo "FAIL: two runs of seed 5 differ"
  exit 1
fi
"$soak" --seed 6 --frames 6000 --events 30000 --progress 250 2>/dev/null | diff -q "$first" - >/dev/null && {
  echo "FAIL: seeds 5 and 6 gave the same run"
  exit 1
}
echo "ok: seed 5 twice, $(grep -c . "$first") identical lines; seed 6 differs"
