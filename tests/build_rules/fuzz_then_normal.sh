#!/usr/bin/env bash
# Configures one build folder for fuzzing and then for a normal build, and fails unless the
# normal build has its window program and benchmarks again: the fuzz build must not change the
# options kept in the cache.
set -euo pipefail
source_dir=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cmake -S "$source_dir" -B "$dir" -DAVILO_FUZZ=ON >/dev/null
cmake -S "$source_dir" -B "$dir" -DAVILO_FUZZ=OFF >/dev/null
targets=$(cmake --build "$dir" --target help)
status=0
for target in avilowin avilo render_frame_bench; do
  if ! grep -qw "$target" <<<"$targets"; then
    echo "after a fuzz configuration the normal build has no target $target"
    status=1
  fi
done
grep -E '^AVILO_WITH_(GUI|BENCH):BOOL=' "$dir/CMakeCache.txt"
exit "$status"
