#!/usr/bin/env bash
# Measures the simulator as a user meets it: the real program under Xvfb with the openbox window
# manager, at client sizes of 640x350, 1920x1080 and 3840x2160, page flipping off and on, clear
# weather, full throttle; beside it, on the same X server and at the same sizes, the floor
# program, a plain window filled whole once per 30 ms. For each run it reads the processor time
# (user and system) of the program and of the X server from /proc over a fixed interval and
# prints it per frame of 30 ms, with the ratio of the program to the floor program, alone and
# with the X server's time added to each.
# Usage: bench/desktop.sh BUILD_DIR [OUT_JSON]; DESKTOP_SECONDS sets the interval (10 by
# default), DESKTOP_SIZES the client sizes ("640x350 1920x1080 3840x2160"), DESKTOP_ROUNDS how
# many times every run is made, in turn (1 by default); each figure is then the median.
set -euo pipefail
build=$1
out=${2:-$build/bench-results/desktop.json}
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${DESKTOP_SECONDS:-10}
sizes=${DESKTOP_SIZES:-640x350 1920x1080 3840x2160}
rounds=${DESKTOP_ROUNDS:-1}
program=$build/avilowin
floor=$build/bench/floor_window
for tool in Xvfb openbox xdotool python3; do
  command -v "$tool" >/dev/null || { echo "desktop benchmark skipped: $tool is not installed"; exit 0; }
done
for file in "$program" "$floor"; do
  [ -x "$file" ] || { echo "desktop benchmark: $file is not built" >&2; exit 1; }
done

source "$here/scripts/desktop_session.sh"
# The user's own settings would change what is measured, and the runs' recorded flights would
# crowd out the user's own: the program gets folders of its own.
export XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/config_dirs XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user and system time in clock ticks

# The screen holds the largest client with its menu, status bar and frame.
start_desktop 4096x2400 >&2 || exit 1

# measure PID: prints the processor seconds of PID and of the X server over the interval.
measure() {
  local program_before server_before program_after server_after
  sleep 2  # the window settles at its size and the model gathers speed first
  program_before=$(cpu_ticks "$1"); server_before=$(cpu_ticks "$server")
  sleep "$seconds"
  program_after=$(cpu_ticks "$1"); server_after=$(cpu_ticks "$server")
  echo "$((program_after - program_before)) $((server_after - server_before))"
}

stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

results=$work/results.txt
: >"$results"
run=$work/run
mkdir -p "$run"
cp "$program" "$run/avilowin"
cp "$here/data/trner486.pla" "$run/"
for round in $(seq "$rounds"); do
for size in $sizes; do
  width=${size%x*}
  height=${size#*x}
  for flip in NO YES; do
    printf '[config]\nweather=CLEAR\npage_flip=%s\nplane_file=trner486.pla\n' "$flip" >"$run/AviloWin.ini"
    (cd "$run" && exec ./avilowin) >"$work/avilowin.log" 2>&1 &
    app=$!
    pids+=($app)
    wait_for shown '^AviloWin$' || { echo "the main window did not come up" >&2; exit 1; }
    window=$(visible '^AviloWin$')
    # The window opens with a client area of 800 by 437; the rest of its height is the menu and
    # the status bar.
    extra=$(($(height_of "$window") - 437))
    xdotool windowsize --sync "$window" "$width" $((height + extra)) 2>/dev/null || true
    wait_for sized "$window" "$width" $((height + extra)) || { echo "the window did not take the size $size" >&2; exit 1; }
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key s
    read -r used served < <(measure "$app")
    echo "avilowin $size $flip $used $served" >>"$results"
    stop "$app"
  done
  "$floor" "$width" "$height" >"$work/floor.log" 2>&1 &
  app=$!
  pids+=($app)
  wait_for shown '^floor_window$' || { echo "the floor window did not come up" >&2; exit 1; }
  wait_for sized "$(visible '^floor_window$')" "$width" "$height" || { echo "the floor window is not $size" >&2; exit 1; }
  read -r used served < <(measure "$app")
  echo "floor $size - $used $served" >>"$results"
  stop "$app"
done
done

mkdir -p "$(dirname "$out")"
python3 - "$results" "$out" "$seconds" "$(getconf CLK_TCK)" <<'PY'
import json, statistics, sys
path, out, seconds, tick = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
frames = seconds / 0.030
runs = {}
for line in open(path):
    name, size, flip, used, served = line.split()
    runs.setdefault((name, size, flip), []).append((int(used), int(served)))
rows = []
for (name, size, flip), measured in runs.items():
    used = statistics.median(u for u, _ in measured)
    served = statistics.median(s for _, s in measured)
    rows.append({"program": name, "size": size, "page_flip": flip, "seconds": seconds, "rounds": len(measured),
                 "program_ms_per_frame": used / tick / frames * 1e3,
                 "server_ms_per_frame": served / tick / frames * 1e3})
floors = {r["size"]: r for r in rows if r["program"] == "floor"}
print("| client | page flip | program ms/frame | X server ms/frame | floor program + server | program / floor | with the X server |")
print("|---|---|---|---|---|---|---|")
for r in rows:
    if r["program"] != "avilowin":
        continue
    f = floors[r["size"]]
    total = r["program_ms_per_frame"] + r["server_ms_per_frame"]
    floor_total = f["program_ms_per_frame"] + f["server_ms_per_frame"]
    r["floor_ms_per_frame"] = floor_total
    r["program_ratio_to_floor"] = (r["program_ms_per_frame"] / f["program_ms_per_frame"]
                                   if f["program_ms_per_frame"] > 0 else None)
    r["ratio_to_floor"] = total / floor_total if floor_total > 0 else None
    shown = ["%.2f" % v if v else "-" for v in (r["program_ratio_to_floor"], r["ratio_to_floor"])]
    print("| %s | %s | %.3f | %.3f | %.3f + %.3f | %s | %s |" % (r["size"], r["page_flip"], r["program_ms_per_frame"],
          r["server_ms_per_frame"], f["program_ms_per_frame"], f["server_ms_per_frame"], *shown))
json.dump({"seconds": seconds, "runs": rows}, open(out, "w"), indent=1)
PY
