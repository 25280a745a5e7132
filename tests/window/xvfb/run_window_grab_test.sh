#!/usr/bin/env bash
# Runs the real simulator under Xvfb with the openbox window manager, once with page_flip=NO
# and once with page_flip=YES, and checks that the window shows exactly the pixels that
# `avilo render` writes for the same scene. Untouched, the model comes to rest on the ground
# within a few seconds of ticks, and from then on every frame is the same. Each window is sized
# in turn to client areas of 640x350, 1001x437 and 1920x1080, and its part of the screen is
# grabbed until it holds the rendered PNG of that size, every pixel equal; a picture that has
# come to rest and still differs fails. The client area is found by looking for the picture
# itself between the menu bar and the status bar. The tool's pictures with and without page
# flipping must be the same too. Both programs run at once, so that their models come to rest
# together.
# Usage: run_window_grab_test.sh AVILOWIN AVILO DATA_DIR [KEEP_DIR]; on a failure the
# screenshots, the rendered pictures and the logs are copied into KEEP_DIR, and the number of
# differing pixels and the first of them are printed. Exits 77 (skipped) when a tool is missing.
set -euo pipefail
program=$1
avilo=$2
data=$3
keep=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
check="python3 $here/check_screen.py"
sizes="640x350 1001x437 1920x1080"

source "$here/screen_test_session.sh"
need_tools Xvfb openbox xdotool import convert python3

# The screen holds the largest client area with the menu bar, the status bar and the frame.
start_desktop 2048x1280 || fail "no desktop"

# The pictures the tool draws of the scene at rest, made while the programs start. The tool
# runs as a person runs it, on its own offscreen platform.
(
  for flip in no yes; do
    for size in $sizes; do
      env -u QT_QPA_PLATFORM "$avilo" render --plane "$data/trner486.pla" --ticks 2000 --weather CLEAR \
        --page-flip "$flip" --size "$size" --out "$work/render_${flip}_$size.png"
      convert "$work/render_${flip}_$size.png" -depth 8 "ppm:$work/render_${flip}_$size.ppm"
    done
  done
) >"$work/render.log" 2>&1 &
renders=$!
pids+=("$renders")

# Each program from a folder of its own, untouched: no key is pressed.
declare -A app started
for flip in NO YES; do
  mkdir -p "$work/$flip"
  cp "$program" "$work/$flip/avilowin"
  cp "$data/trner486.pla" "$work/$flip/"
  printf '[config]\nweather=CLEAR\npage_flip=%s\nplane_file=trner486.pla\n' "$flip" >"$work/$flip/AviloWin.ini"
  (cd "$work/$flip" && exec ./avilowin) >"$work/avilowin_$flip.log" 2>&1 &
  app[$flip]=$!
  pids+=($!)
done

wait "$renders" || { cat "$work/render.log"; fail "avilo render failed"; }
# Page flipping draws the same picture: the window must not change with it either.
for size in $sizes; do
  if ! cmp -s "$work/render_no_$size.ppm" "$work/render_yes_$size.ppm"; then
    $check picture "$work/render_yes_$size.ppm" 0 0 "${size%x*}" "${size#*x}" "$work/render_no_$size.ppm" || true
    fail "avilo render draws another picture at $size with page flipping"
  fi
done

# The shown main window of a process.
window_of() { xdotool search --all --onlyvisible --pid "$1" --name '^AviloWin$' 2>/dev/null | head -n1; }
has_window() { [ -n "$(window_of "$1")" ]; }
size_of() {  # prints WIDTH HEIGHT of a window
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$WIDTH $HEIGHT"
}
sized() { [ "$(size_of "$1")" = "$2 $3" ]; }
# The window's part of the screen, as a person sees it.
shot() { import -window "$1" -depth 8 "ppm:$2"; }

# From tick 372 on the model does not move by the least float, so some fifteen seconds after the
# window came up every frame is the same one even on a slow machine; a picture that still
# differs then and stands still is a fault.
rest_seconds=15
client_top=
for flip in NO YES; do
  wait_for has_window "${app[$flip]}" || fail "page_flip=$flip: the main window did not come up"
  started[$flip]=$(date +%s)
done

for flip in NO YES; do
  window=$(window_of "${app[$flip]}")
  # The window opens with a client area of the logical screen's 64:35 shape that fits the screen,
  # a whole multiple of 64x35, or 800x437 where no larger one fits; the rest of its height is the
  # menu bar and the status bar. It is moved to the screen's corner, so that the largest size fits.
  read -r width height < <(size_of "$window")
  if [ "$width" -eq 800 ]; then client_height=437; else client_height=$((width / 64 * 35)); fi
  extra=$((height - client_height))
  xdotool windowmove --sync "$window" 0 0 >/dev/null 2>&1 || true
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  for size in $sizes; do
    width=${size%x*}
    height=${size#*x}
    name="${flip}_$size"
    expected="$work/render_${flip,,}_$size.ppm"
    xdotool windowsize --sync "$window" "$width" $((height + extra)) 2>/dev/null || true
    wait_for sized "$window" "$width" $((height + extra)) || fail "page_flip=$flip: the window did not take the size $size"
    # Screenshots every half second until one holds the picture. Once the model must be at rest,
    # a screenshot that still differs from the picture but agrees with the one before it fails.
    # Until the picture has been found once, it is looked for anywhere in the window; from then
    # on the client area is where it was found, below the menu bar, whose height stays.
    if [ -n "$client_top" ]; then area=(0 "$client_top" "$width" "$height"); else area=(0 0 "$width" $((height + extra))); fi
    shot "$window" "$work/$name.ppm"
    until $check picture "$work/$name.ppm" "${area[@]}" "$expected" >"$work/$name.log"; do
      mv "$work/$name.ppm" "$work/${name}_before.ppm"
      sleep 0.5
      shot "$window" "$work/$name.ppm"
      if [ $(($(date +%s) - ${started[$flip]})) -ge $rest_seconds ] &&
         ! $check differs "$work/$name.ppm" 0 0 "$width" $((height + extra)) "$work/${name}_before.ppm" >/dev/null; then
        $check picture "$work/$name.ppm" "${area[@]}" "$expected" || true
        fail "page_flip=$flip, $size: the window does not show the rendered picture"
      fi
      [ $(($(date +%s) - ${started[$flip]})) -lt $((rest_seconds * 3)) ] ||
        fail "page_flip=$flip, $size: the picture did not come to rest"
    done
    [ -n "$client_top" ] || client_top=$(sed -n 's/.* is at 0,\([0-9]*\) of the screenshot.*/\1/p' "$work/$name.log")
    [ -n "$client_top" ] || fail "page_flip=$flip, $size: the picture is not at the window's left edge: $(cat "$work/$name.log")"
    echo "page_flip=$flip, $size: $(cat "$work/$name.log")"
    rm -f "$work/$name.ppm" "$work/${name}_before.ppm"
  done
  # Done with this window: the program ends, and the next window is no longer covered by it.
  kill "${app[$flip]}"
  wait "${app[$flip]}" 2>/dev/null || true
done
echo "passed"
