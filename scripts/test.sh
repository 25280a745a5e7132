#!/usr/bin/env bash
# Builds and runs every test: the whole suite normally, the suite of a build without Qt and SDL,
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests
# under ThreadSanitizer, each fuzz target for a bounded time, the checks of the Debian package,
# and every command of the documents in a fresh clone. Fails on any failure or sanitizer finding.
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

# Every build below, and every build of the walk-through's fresh clone, compiles through one
# compiler cache in this checkout's build area: CMake takes the launcher from the environment
# when it configures a new build folder. The cache sees paths relative to this checkout and not
# the working folder, so the clone, which the walk-through makes inside the build area, finds
# what the builds here compiled.
export CCACHE_DIR=${CCACHE_DIR:-$(pwd -P)/build-ccache}
export CCACHE_BASEDIR=$(pwd -P)
export CCACHE_NOHASHDIR=1
export CMAKE_C_COMPILER_LAUNCHER=ccache
export CMAKE_CXX_COMPILER_LAUNCHER=ccache
# Ninja, again taken from the environment by every new build folder, the clone's as well: it
# keeps both cores busy across the targets, where make waits at each folder's and target's end.
export CMAKE_GENERATOR=Ninja
mkdir -p build-tmp

configure() {  # configure DIR extra-cmake-args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

build() {  # build DIR extra-cmake-args...
  configure "$@"
  cmake --build "$1" -j"$jobs"
}

# The programs that the tests labelled threads run in the build folder DIR, as targets of the
# build folder TARGETS_DIR; "all" when one of them is not a target there (a script's test).
threaded_programs() {  # threaded_programs DIR TARGETS_DIR
  local programs targets p
  programs=$(ctest --test-dir "$1" -N -L threads --show-only=json-v1 | python3 -c '
import json, os, sys
print("\n".join(sorted({os.path.basename(t["command"][0]) for t in json.load(sys.stdin)["tests"]})))')
  targets=$(cmake --build "$2" --target help)
  for p in $programs; do
    grep -qxF -e "$p: phony" -e "... $p" <<<"$targets" || { echo all; return; }
  done
  echo $programs
}

threaded_tests() {  # threaded_tests DIR: how many tests labelled threads DIR has
  ctest --test-dir "$1" -N -L threads | sed -n 's/^Total Tests: //p'
}

stage "normal build"
build build
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

stage "the Debian package"
python3 tests/install/install_checks.py package build

stage "build without Qt and SDL"
build build-nogui -DAVILO_WITH_GUI=OFF
ctest --test-dir build-nogui --output-on-failure -j"$jobs" --timeout 600

# The sanitizer builds compile at -O1 with line tables only, as the sanitizers advise: their
# reports keep every frame's file and line, and their compile takes half the time.
sanitizer_flags=(-DAVILO_WITH_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")

stage "address and undefined-behaviour sanitizers"
build build-asan -DAVILO_SANITIZE=address "${sanitizer_flags[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900

stage "thread sanitizer"
# Only the programs of the threaded tests are built; the count of tests shows none was missed.
configure build-tsan -DAVILO_SANITIZE=thread "${sanitizer_flags[@]}"
cmake --build build-tsan -j"$jobs" --target $(threaded_programs build build-tsan)
if [ "$(threaded_tests build-tsan)" != "$(threaded_tests build)" ]; then
  echo "build-tsan has $(threaded_tests build-tsan) threaded tests, build has $(threaded_tests build)"
  exit 1
fi
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/sanitizer/tsan.supp \
  ctest --test-dir build-tsan --output-on-failure -j"$jobs" --timeout 900 -L threads

if [ -x tests/fuzz/run.sh ]; then
  stage "fuzzing"
  tests/fuzz/run.sh
fi
stage "every command of the README and the documents, in a fresh clone"
TMPDIR=$(pwd -P)/build-tmp scripts/check_readme.sh
stage ""
echo "all test runs passed (took $SECONDS s)"
