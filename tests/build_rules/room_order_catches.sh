#!/usr/bin/env bash
# Plants includes and links in a small tree and fails unless the room-order check names each one
# that runs upward (an include by file and line, with a room's folder or by a relative name; a
# link by target, also one made through a target of no room) and passes the ones that run
# downward or stay in their room.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/src/{sim,platform/qt,world,view,game} "$tree"/tools/avilo/run "$tree"/bench
touch "$tree"/src/view/camera.h "$tree"/tools/avilo/run/driver.h "$tree"/bench/conditions.h
printf '#include "world/vector3.h"\n#include "view/camera.h"\n#include "../view/camera.h"\n' >"$tree/src/sim/step.cpp"
printf '#include <QImage>\n#include "sim/truncate.h"\n' >"$tree/src/platform/qt/surface.cpp"
printf '#include "platform/screen_point.h"\n#include "sim/flight_step.h"\n' >"$tree/src/world/world.h"
printf '#include "platform/surface.h"\n#include "world/vector3.h"\n  #  include "game/settings.h"\n' >"$tree/src/view/frame.cpp"
printf '#include "game/frame_clock.h"\n#include "run/driver.h"\n#include "../../bench/conditions.h"\n' \
  >"$tree/tools/avilo/fly.cpp"
printf '#include "run/driver.h"\n#include "conditions.h"\n' >"$tree/bench/fly_bench.cpp"
cat >"$tree/links.txt" <<'LINKS'
|avilo_core|avilo_game
src/sim|avilo_sim|
src/view|avilo_view|avilo_sim;Qt6::Gui
src/game|avilo_game|avilo_view
src/platform/qt|avilo_platform_qt|avilo_core;Qt6::Gui
src/sim|sim_extra|avilo_view
tools/avilo|avilo_tool|avilo_core
bench|fly_bench|avilo_tool
tests|flight_test|avilo_core
LINKS
status=0
output=$("$check" "$tree" "$tree/links.txt") && status=0 || status=$?
expected=("src/sim/step.cpp:2: sim includes view/camera.h"
          "src/sim/step.cpp:3: sim includes ../view/camera.h"
          "src/platform/qt/surface.cpp:2: platform includes sim/truncate.h"
          "src/world/world.h:2: world includes sim/flight_step.h"
          "src/view/frame.cpp:3: view includes game/settings.h"
          "tools/avilo/fly.cpp:3: tools includes ../../bench/conditions.h"
          "src/platform/qt: avilo_platform_qt (platform) links avilo_core -> avilo_game of the room game"
          "src/sim: sim_extra (sim) links avilo_view of the room view")
failed=0
[ "$status" -eq 1 ] || { echo "the check exited $status, not 1"; failed=1; }
for line in "${expected[@]}"; do
  grep -qF "$line" <<<"$output" || { echo "not reported: $line"; failed=1; }
done
[ "$(grep -c ' includes \| links ' <<<"$output")" -eq ${#expected[@]} ] || { echo "reported more than planted:"; failed=1; }
[ "$failed" -eq 0 ] || echo "$output"
exit "$failed"
