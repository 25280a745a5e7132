#!/usr/bin/env bash
# Sets up, builds everything (the simulator, the avilo tool, the tests and the benchmarks) and
# starts the simulator from the build folder, beside its settings and plane files, with the
# arguments given (for example a plane file: scripts/run.sh racer.pla). An argument that names a
# file from the folder it was started in is given as that file's full path, since the program
# runs in the build folder; any other (racer.pla, one of the build folder's) goes as it is.
set -euo pipefail
arguments=()
for argument in "$@"; do
  if [[ "$argument" != -* && "$argument" != /* && -e "$argument" ]]; then argument=$PWD/$argument; fi
  arguments+=("$argument")
done
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd build
exec ./avilowin "${arguments[@]}"
