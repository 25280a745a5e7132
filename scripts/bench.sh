#!/usr/bin/env bash
# Builds and runs the benchmarks: the flight step, the frame on the Qt surface at four window
# sizes, the whole frame tick, the frame clock's period (idle and with every core busy) and
# avilo report of the three sample plane files; then the desktop benchmark (bench/desktop.sh), the
# real program and a floor program under Xvfb with openbox.
# Prints each program's table, keeps the JSON in build/bench-results/, and ends with the summary table
# of bench/README.md. AVILO_BENCH_CLOCK_FACTOR=F makes the clock measurements F times as long;
# AVILO_BUILD_DIR names another build folder than build/. Further arguments go to every program
# (for example --benchmark_filter=1920).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${AVILO_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAVILO_WITH_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target flight_step_bench render_frame_bench frame_clock_bench report_bench \
  avilowin floor_window
export QT_QPA_PLATFORM=offscreen
out=$build/bench-results
mkdir -p "$out"
# The clock's figures depend on what else the machine runs; the load says how idle "idle" was.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for b in flight_step_bench render_frame_bench frame_clock_bench report_bench; do
  echo "== $b"
  "$build/bench/$b" --benchmark_out="$out/$b.json" --benchmark_out_format=json "$@"
done
echo "== desktop"
bench/desktop.sh "$build" "$out/desktop.json"
echo "== summary: $(nproc) cores, load average $load_before before the run, $(cut -d' ' -f1-3 /proc/loadavg) after"
python3 bench/summarise.py "$out"/flight_step_bench.json "$out"/render_frame_bench.json "$out"/frame_clock_bench.json \
  "$out"/report_bench.json
