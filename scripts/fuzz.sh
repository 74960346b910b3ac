#!/usr/bin/env bash
# Builds the fuzz harnesses of the file readers (the libFuzzer programs of the sanitizer build,
# scripts/sanitizer-build.sh: clang, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz,
# or in the folder FUZZ_BUILD_DIR names (scripts/test.sh: its build-asan), and runs them.
#
#   fuzz.sh                  a short, deterministic run of every harness (part of scripts/test.sh)
#   fuzz.sh NAME SECONDS     one harness for that long, keeping what it learns in build-fuzz/work/NAME
#                            (FUZZ_FORK=N: in N processes, libFuzzer's -fork=N, whose cov figure counts
#                            otherwise: compare runs of one mode only)
#
# Harnesses: every one tests/fuzz/CMakeLists.txt adds (the build lists them). An input that makes a
# harness fail is left in build-fuzz/findings/NAME/; once the fault is mended, copy it into
# tests/fuzz/regressions/NAME/, where the tests replay it for good.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-$(nproc)}
# An input slower than this (wall clock) is reported as a finding. Every input takes milliseconds;
# a long run beside other work on a loaded machine can stall one for seconds, so give it more room.
INPUT_TIMEOUT=${FUZZ_INPUT_TIMEOUT:-10}
# The short run: at most this many inputs or seconds per harness, two harnesses at a time.
SHORT_RUNS=${FUZZ_RUNS:-200000}
SHORT_SECONDS=${FUZZ_SECONDS:-30}

# FUZZ_NO_BUILD=1 runs the harnesses as built (for several long runs side by side, or after
# scripts/test.sh has built them with everything else).
if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  JOBS=$JOBS bash scripts/sanitizer-build.sh "$BUILD" fuzz_harnesses
fi
mapfile -t HARNESSES < "$BUILD/tests/fuzz/fuzz_harnesses.txt"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# run NAME SECONDS RUNS WORKDIR: one harness over its working corpus, seeds and regression inputs.
run() {
  local name=$1 seconds=$2 runs=$3 work=$4
  local findings="$BUILD/findings/$name"
  mkdir -p "$work" "$findings"
  "$BUILD/tests/fuzz/fuzz_$name" -seed=1 -runs="$runs" -max_total_time="$seconds" ${FUZZ_FORK:+-fork="$FUZZ_FORK"} \
    -timeout="$INPUT_TIMEOUT" -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=65536 -print_final_stats=1 -close_fd_mask=1 \
    -artifact_prefix="$findings/" \
    "$work" "$ROOT/tests/fuzz/corpus/$name" "$ROOT/tests/fuzz/regressions/$name" \
    >"$BUILD/fuzz-$name.log" 2>&1
}

summary() {
  local name=$1 status=$2
  local runs secs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/fuzz-$name.log" | grep -o '[0-9]*$' || true)
  secs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$BUILD/fuzz-$name.log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || true)
  # The figures of the last status line: inputs run, coverage (edges, features), corpus (inputs, size).
  local last
  last=$(grep -E '^#[0-9]+.*cov: ' "$BUILD/fuzz-$name.log" | tail -n 1 || true)
  runs=${runs:-$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$last")}
  secs=${secs:-$(grep -o 'exiting: [0-9]* time: [0-9]*s' "$BUILD/fuzz-$name.log" | grep -o '[0-9]*s$' | tr -d s || true)}
  local figures
  figures="cov $(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last"), ft $(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last"), corpus $(sed -nE 's/.* corp: ([0-9/]+[a-zA-Z]*).*/\1/p' <<<"$last")"
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $name: ${runs:-?} inputs in ${secs:-?} s, nothing found ($figures)"
  else
    echo "fuzz: $name FAILED (log $BUILD/fuzz-$name.log); the input is in $BUILD/findings/$name/:"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$BUILD/fuzz-$name.log" | head -5 || true
  fi
}

if [ $# -ge 1 ]; then
  name=$1
  seconds=${2:-3600}
  INPUT_TIMEOUT=${FUZZ_INPUT_TIMEOUT:-60}
  run "$name" "$seconds" -1 "$BUILD/work/$name" && status=0 || status=$?
  summary "$name" "$status"
  exit "$status"
fi

# The short run starts from the committed inputs alone each time, so that it is repeatable.
failed=0
declare -A pids
for name in "${HARNESSES[@]}"; do
  rm -rf "$BUILD/short/$name"
  run "$name" "$SHORT_SECONDS" "$SHORT_RUNS" "$BUILD/short/$name" &
  pids[$name]=$!
  # Two at a time.
  if [ "$(jobs -rp | wc -l)" -ge 2 ]; then wait -n || true; fi
done
for name in "${HARNESSES[@]}"; do
  status=0
  wait "${pids[$name]}" || status=$?
  summary "$name" "$status"
  [ "$status" -eq 0 ] || failed=1
done
exit "$failed"
