#!/usr/bin/env bash
# Sets up, builds everything (the simulator, the avilo tool, the tests and the benchmarks) and
# starts the simulator from the build folder, beside its settings and plane files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd build
exec ./avilowin
