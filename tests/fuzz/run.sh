#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and runs
# each for a bounded time, starting from its seed corpus. Fails on any crash, sanitizer report,
# broken property, hang (an input that runs longer than 10 s) or memory blow-up.
#
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_WORKERS   parallel fuzzing processes per target (default 1)
#   FUZZ_TARGETS   which targets (default: plane_file settings_file controls_file input_script
#                  recording_replay)
#   FUZZ_BUILD     build folder (default build-fuzz)
set -euo pipefail
shopt -s nullglob
cd "$(dirname "$0")/../.."
root=$PWD
seconds=${FUZZ_SECONDS:-60}
workers=${FUZZ_WORKERS:-1}
build=$root/${FUZZ_BUILD:-build-fuzz}
targets=${FUZZ_TARGETS:-"plane_file settings_file controls_file input_script recording_replay"}

CC=${FUZZ_CC:-clang-14} CXX=${FUZZ_CXX:-clang++-14} \
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAVILO_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target $(for t in $targets; do printf '%s_fuzz ' "$t"; done)

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Fuzzes one target and prints what it found; fails on a failed run or any finding.
fuzz_one() {  # fuzz_one TARGET
  local t=$1 status=0
  local run="$build/fuzzing/$t"   # the inputs this run found, its logs and its findings
  rm -rf "$run/findings" "$run"/fuzz-*.log
  mkdir -p "$run/corpus" "$run/findings"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1
                 -artifact_prefix="$run/findings/")
  if [ -f "tests/fuzz/$t.dict" ]; then options+=(-dict="$root/tests/fuzz/$t.dict"); fi
  if [ "$workers" -gt 1 ]; then options+=(-jobs="$workers" -workers="$workers"); fi
  echo "-- fuzzing $t for ${seconds}s with $workers worker(s)"
  # The committed seeds are read but never written: new inputs go to the run's own corpus.
  if (cd "$run" && "$build/tests/fuzz/${t}_fuzz" "${options[@]}" corpus "$root/tests/fuzz/corpus/$t") \
       >"$run/run.log" 2>&1; then
    echo "   executions: $("$root/tests/fuzz/executions.sh" "$run")"
  else
    status=1
    echo "FAILED: $t (log $run/run.log)"
  fi
  if [ -n "$(ls -A "$run/findings")" ]; then
    status=1
    echo "FINDING in $t, inputs in $run/findings:"
    ls "$run/findings"
    tail -n 40 "$run/run.log" "$run"/fuzz-*.log || true
  fi
  return "$status"
}

# The targets fuzz side by side, as many at once as the cores give each worker one, so each
# still has a core of its own for its whole time; their reports follow in the targets' order.
at_once=$(( $(nproc) / workers ))
[ "$at_once" -ge 1 ] || at_once=1
mkdir -p "$build/fuzzing"
running=0
for t in $targets; do
  if [ "$running" -ge "$at_once" ]; then wait -n || true; running=$((running - 1)); fi
  (status=0; fuzz_one "$t" || status=1; echo "$status" >"$build/fuzzing/$t.status") >"$build/fuzzing/$t.report" 2>&1 &
  running=$((running + 1))
done
wait
status=0
for t in $targets; do
  cat "$build/fuzzing/$t.report"
  [ "$(cat "$build/fuzzing/$t.status" 2>/dev/null)" = 0 ] || status=1
done
exit "$status"
