#!/usr/bin/env bash
# Builds and runs every test: the whole suite normally, the suite of a build without Qt and SDL,
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests
# under ThreadSanitizer, each fuzz target for a bounded time, the checks of the Debian package,
# and every command of the README in a fresh clone. Fails on any failure or sanitizer finding.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage's heading, and its time once it ends.
stage_name=""
stage_start=$SECONDS
stage() {  # stage NAME: ends the stage before (if any) and begins NAME (none when empty)
  if [ -n "$stage_name" ]; then echo "== $stage_name (took $((SECONDS - stage_start)) s)"; fi
  stage_name=$1
  stage_start=$SECONDS
  if [ -n "$stage_name" ]; then echo "== $stage_name"; fi
}

stage "installing what is missing"
scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

build() {  # build DIR extra-cmake-args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

stage "normal build"
build build
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

stage "the Debian package"
python3 tests/install/install_checks.py package build

stage "build without Qt and SDL"
build build-nogui -DAVILO_WITH_GUI=OFF
ctest --test-dir build-nogui --output-on-failure -j"$jobs" --timeout 600

stage "address and undefined-behaviour sanitizers"
build build-asan -DAVILO_SANITIZE=address -DAVILO_WITH_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900

stage "thread sanitizer"
build build-tsan -DAVILO_SANITIZE=thread -DAVILO_WITH_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/sanitizer/tsan.supp \
  ctest --test-dir build-tsan --output-on-failure -j"$jobs" --timeout 900 -L threads

if [ -x tests/fuzz/run.sh ]; then
  stage "fuzzing"
  tests/fuzz/run.sh
fi
stage "every command of the README, in a fresh clone"
scripts/check_readme.sh
stage ""
echo "all test runs passed (took $SECONDS s)"
