#!/usr/bin/env bash
# Counts what the live sound loses under the desktop benchmark's load: the real program under
# Xvfb with the openbox window manager, at the desktop benchmark's largest client (3840x2160,
# page flipping on, clear weather, full throttle), with sound on and SDL's disk audio driver
# playing in real time into /dev/null, while the desktop benchmark itself runs beside it, over
# and over, on its own X server. After DESKTOP_SECONDS (600 by default) the program is ended as a
# close ends it, and the script prints the underruns and dropped frames that the program's debug
# output gives at its end.
# Usage: bench/sound_live.sh BUILD_DIR; SOUND_SIZE sets the client size (3840x2160), SOUND_FLIP
# page flipping (YES), SOUND_LOG a file to keep the program's output in, SOUND_BESIDE=no leaves
# the desktop benchmark out.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${DESKTOP_SECONDS:-600}
size=${SOUND_SIZE:-3840x2160}
flip=${SOUND_FLIP:-YES}
program=$build/avilowin
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "live sound benchmark skipped: $tool is not installed"; exit 0; }
done
[ -x "$program" ] || { echo "live sound benchmark: $program is not built" >&2; exit 1; }

source "$here/scripts/desktop_session.sh"
export XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/config_dirs XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null QT_LOGGING_RULES=avilo.debug=true
ended() { ! kill -0 "$1" 2>/dev/null; }

start_desktop 4096x2400 >&2 || exit 1
run=$work/run
mkdir -p "$run"
cp "$program" "$run/avilowin"
cp "$here/data/trner486.pla" "$run/"
printf '[config]\nweather=CLEAR\npage_flip=%s\nplane_file=trner486.pla\n[sound]\nsound=on\n' "$flip" >"$run/AviloWin.ini"
log=${SOUND_LOG:-$work/avilowin.log}
(cd "$run" && exec ./avilowin) >"$log" 2>&1 &
app=$!
pids+=($app)
wait_for shown '^AviloWin$' || { echo "the main window did not come up" >&2; exit 1; }
window=$(visible '^AviloWin$')
width=${size%x*}
height=${size#*x}
# The client area is 800 by 437 at first; the rest of the window's height is the menu and the
# status bar.
extra=$(($(height_of "$window") - 437))
xdotool windowsize --sync "$window" "$width" $((height + extra)) 2>/dev/null || true
wait_for sized "$window" "$width" $((height + extra)) || { echo "the window did not take the size $size" >&2; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key s
if [ "${SOUND_BESIDE:-yes}" != no ]; then
  # Each round of the desktop benchmark runs its six programs of 10 s; the last round started
  # finishes before the script ends.
  (while [ ! -e "$work/stop" ]; do
     DESKTOP_SECONDS=10 "$here/bench/desktop.sh" "$build" "$work/desktop.json" >>"$work/desktop.log" 2>&1 || break
   done) &
  beside=$!
fi
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
sleep "$seconds"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
# SIGTERM ends the program as closing its window does.
kill -TERM "$app"
wait_for ended "$app" || { echo "the program did not end" >&2; exit 1; }
wait "$app" 2>/dev/null || true
if [ -n "${beside:-}" ]; then
  touch "$work/stop"
  wait "$beside" || true
fi
echo "live sound at $size, page flip $flip, for $seconds s; load average $load_before before, $load_after after"
if ! grep -i -E 'underrun|dropped' "$log"; then
  echo "the program's output names no underrun: is sound on and its debug output on?" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
