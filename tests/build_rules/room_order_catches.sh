#!/usr/bin/env bash
# Plants includes in a small tree and fails unless the room-order check names each one that runs
# upward, by file and line, and passes the ones that run downward or stay in their room.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/src/{sim,platform/qt,world,view,app} "$tree"/tools/avilo
printf '#include "world/vector3.h"\n#include "view/camera.h"\n' >"$tree/src/sim/step.cpp"
printf '#include <QImage>\n#include "sim/truncate.h"\n' >"$tree/src/platform/qt/surface.cpp"
printf '#include "platform/screen_point.h"\n#include "sim/flight_step.h"\n' >"$tree/src/world/world.h"
printf '#include "platform/surface.h"\n#include "world/vector3.h"\n  #  include "app/settings.h"\n' >"$tree/src/view/frame.cpp"
printf '#include "app/frame_clock.h"\n#include "arguments.h"\n' >"$tree/tools/avilo/fly.cpp"
status=0
output=$("$check" "$tree") && status=0 || status=$?
expected=("src/sim/step.cpp:2: sim includes view/camera.h"
          "src/platform/qt/surface.cpp:2: platform includes sim/truncate.h"
          "src/world/world.h:2: world includes sim/flight_step.h"
          "src/view/frame.cpp:3: view includes app/settings.h")
failed=0
[ "$status" -eq 1 ] || { echo "the check exited $status, not 1"; failed=1; }
for line in "${expected[@]}"; do
  grep -qF "$line" <<<"$output" || { echo "not reported: $line"; failed=1; }
done
[ "$(grep -c ' includes ' <<<"$output")" -eq ${#expected[@]} ] || { echo "reported more than planted:"; failed=1; }
[ "$failed" -eq 0 ] || echo "$output"
exit "$failed"
