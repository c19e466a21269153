#!/usr/bin/env bash
# Coverage-guided fuzzing of the font and sample loaders (libFuzzer, with
# AddressSanitizer and UndefinedBehaviorSanitizer). Builds build-fuzz/
# (BUILD_DIR-fuzz/ when BUILD_DIR is set) with clang (the kit and the fuzz
# targets only; the normal build keeps its compiler), then runs each target
# for SECONDS (180 by default), seeded with data/ and tests/fixtures/,
# growing its own corpus in build-fuzz/corpus/<target>/. Any finding (crash,
# sanitizer report, timeout, memory blow-up) fails the run with the path of
# the input that shows it; tests/fixtures/README.md says what becomes of
# such an input. JOBS sets the parallel build jobs (all cores by default).
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
root=$PWD
source scripts/folders.sh
out=$(realpath -m "$FUZZ_DIR")
cmake -S . -B "$out" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOUNCER_FUZZ=ON >/dev/null
cmake --build "$out" -j "${JOBS:-$(nproc)}" --target bouncer_fuzz_font bouncer_fuzz_sound >/dev/null

# A crash leaves its scratch folder behind: keep those in the build folder.
mkdir -p "$out/tmp"
export TMPDIR=$out/tmp
source "$out/tests/fuzz/sanitizer_environment.sh"
# Inputs that show findings land in build-fuzz/findings/<target>/; this run's
# are those newer than the stamp.
mkdir -p "$out/findings"
touch "$out/findings/.started"
# The longest input of each target. Only our own code is instrumented (the
# system's FreeType and libsndfile are not), and small inputs reach all of it:
# the program's 760 KB font loads over ten times slower than a crafted one, so
# the font target takes only its first 64 KB.
declare -A max_len=([font]=65536 [sound]=131072)
# An input that runs 2 seconds is a finding (libFuzzer looks every 2
# seconds, so one that runs 4 is always caught). The slowest inputs that
# load, a font whose glyphs fill the largest atlas and the longest compressed
# sample accepted, take a third of a second here, about a second with the
# machine busy.
timeout=2
findings=0
for target in font sound; do
  corpus=$out/corpus/$target
  found=$out/findings/$target
  log=$out/fuzz-$target.log
  mkdir -p "$corpus" "$found"
  # The loaders' error lines (one for most inputs) are closed off;
  # libFuzzer's and the sanitizers' reports stay.
  if "$out/tests/fuzz/bouncer_fuzz_$target" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
    -max_len="${max_len[$target]}" -close_fd_mask=2 -dict="$root/tests/fuzz/$target.dict" -artifact_prefix="$found/" \
    -print_final_stats=1 "$corpus" "$root/data" "$root/tests/fixtures" >"$log" 2>&1; then
    echo "fuzz.sh: $target: no finding in ${seconds} s:" \
      "$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$') runs," \
      "$(grep -Eo 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -Eo '[0-9]+$') a second," \
      "corpus of $(find "$corpus" -type f | wc -l) inputs"
  else
    findings=$((findings + 1))
    echo "fuzz.sh: $target: FINDING (log: $log)" >&2
    grep -E "ERROR: |SUMMARY: |runtime error|Test unit written to" "$log" | head -n 20 >&2 || tail -n 40 "$log" >&2
  fi
done
if [ "$findings" -gt 0 ]; then
  echo "fuzz.sh: inputs that show the findings (make them fixtures, see tests/fixtures/README.md):" >&2
  find "$out/findings" -type f -newer "$out/findings/.started" >&2
  exit 1
fi
