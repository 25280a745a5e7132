#!/usr/bin/env bash
# Runs the real simulator under Xvfb with the openbox window manager and checks what a person
# sees in screenshots: the About picture alone first, then the clear-weather scene with the
# markers and the model, the throttle bar growing after "s", Escape minimising the window and
# pausing it, restoring it, and "Exit" ending the program with 0. Then runs that must not hang:
# standard error closed, ticks of two thousand million steps, and a FIFO or a device as the
# plane file and as the settings file. A last run with a missing plane file answers the question
# with No: the program ends with 0 before anything is drawn.
# Usage: run_xvfb_test.sh AVILOWIN DATA_DIR [KEEP_DIR]; on a failure the screenshots and logs
# are copied into KEEP_DIR. Exits 77 (skipped) when a tool is missing.
set -euo pipefail
program=$1
data=$2
keep=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
check="python3 $here/check_screen.py"

source "$here/screen_test_session.sh"
need_tools Xvfb openbox xdotool import python3

# Polls a command every 0.05 s until it holds or SECONDS have passed since the moment START
# (nanoseconds, as date +%s%N gives).
holds_within() {
  local start=$1 seconds=$2
  shift 2
  until "$@"; do
    [ $(($(date +%s%N) - start)) -lt $((seconds * 1000000000)) ] || return 1
    sleep 0.05
  done
}

start_desktop 1024x768 || fail "no desktop"

# Keys go through the server's test extension to the focused window: keys sent to a window as
# events of their own leave the server thinking the key is still held.
shot() { import -window root -depth 8 "ppm:$1"; }
gone() { [ -z "$(visible "$1")" ]; }
geometry() {  # prints X Y WIDTH HEIGHT of a window
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# --- First run: the simulator from a folder of its own, in clear weather.
run="$work/run"
mkdir -p "$run"
cp "$program" "$run/avilowin"
cp "$data/trner486.pla" "$run/"
printf '[config]\nweather=CLEAR\npage_flip=NO\nplane_file=trner486.pla\n' >"$run/AviloWin.ini"
(cd "$run" && QT_LOGGING_RULES=avilo.debug=true exec ./avilowin) >"$work/avilowin.log" 2>&1 &
app=$!
pids+=($app)

# The splash: the About picture, with the main window not yet shown. Screenshots are taken for
# as long as the splash is up, until one shows the picture.
wait_for shown '^About$' || fail "the About dialog did not come up"
seen_picture=no
while about=$(visible '^About$') && [ -n "$about" ]; do
  [ -z "$(visible '^AviloWin$')" ] || fail "the main window was shown with the splash"
  read -r ax ay aw ah < <(geometry "$about") || break
  shot "$work/splash.ppm"
  if $check about "$work/splash.ppm" "$ax" "$ay" "$aw" "$ah"; then seen_picture=yes; break; fi
done
[ "$seen_picture" = yes ] || fail "no screenshot showed the About picture"

# The main window and the first frames.
wait_for shown '^AviloWin$' || fail "the main window did not come up"
window=$(visible '^AviloWin$')
scene_ok() {
  read -r wx wy ww wh < <(geometry "$window")
  shot "$work/scene.ppm"
  $check scene "$work/scene.ppm" "$wx" "$wy" "$ww" "$wh"
}
wait_for scene_ok || fail "the scene was not drawn"

# Full throttle: the bar grows from nothing to 200 of the 640 units.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
read -r wx wy ww wh < <(geometry "$window")
shot "$work/before.ppm"
$check throttle "$work/before.ppm" "$wx" "$wy" "$ww" "$wh" 0
xdotool key s
bar_grown() {
  shot "$work/after.ppm"
  $check throttle "$work/after.ppm" "$wx" "$wy" "$ww" "$wh" $((ww * 200 / 640 - 4))
}
wait_for bar_grown || fail "the throttle bar did not grow after s"

# Escape minimises the window: it is no longer viewable, and ticks pause.
xdotool key Escape
wait_for gone '^AviloWin$' || fail "Escape did not minimise the window"

# Restoring it brings the picture back, and it changes again: the model flies on.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowmap "$window"
wait_for shown '^AviloWin$' || fail "the window did not come back"
read -r wx wy ww wh < <(geometry "$window")
wait_for scene_ok || fail "the scene did not come back"
cp "$work/scene.ppm" "$work/restored.ppm"
moving() {
  shot "$work/later.ppm"
  $check differs "$work/later.ppm" "$wx" "$wy" "$ww" "$wh" "$work/restored.ppm"
}
wait_for moving || fail "the picture stood still after restoring"

# File, Exit by the keyboard ends the program with 0.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key alt+f
sleep 0.5
xdotool key x
wait_for bash -c "! kill -0 $app 2>/dev/null" || fail "Exit did not end the program"
code=0
wait "$app" || code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code after Exit"
grep -q '^Creation$' "$work/avilowin.log" || fail "no Creation text"
grep -q '^Start Application$' "$work/avilowin.log" || fail "no Start Application text"

# Opens the File menu by the keyboard and chooses Exit.
choose_exit() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key alt+f
  sleep 0.5
  xdotool key x
}

# Makes a folder of the given name with a copy of the program and the trainer's plane file;
# the settings file is given, or made by the caller when no text is given.
folder_with() {
  mkdir -p "$work/$1"
  cp "$program" "$work/$1/avilowin"
  cp "$data/trner486.pla" "$work/$1/"
  [ -z "${2:-}" ] || printf "$2" >"$work/$1/AviloWin.ini"
}

# Starts the program in that folder, its output in a log of the folder's name. Sets app.
start_in() {
  (cd "$work/$1" && exec ./avilowin) >"$work/$1.log" 2>&1 &
  app=$!
  pids+=($app)
}

ended_with_0() {
  wait_for bash -c "! kill -0 $app 2>/dev/null" || fail "$1: the program did not end"
  local code=0
  wait "$app" || code=$?
  [ "$code" -eq 0 ] || fail "$1: the program ended with $code"
}

# --- Standard error closed: Qt's display connection must not take its descriptor. The window
# comes up within 3 s (the splash takes 1 s of them), and Exit ends the program with 0.
folder_with closed '[config]\nweather=CLEAR\n'
started=$(date +%s%N)
(cd "$work/closed" && exec ./avilowin 2>&-) >"$work/closed.log" &
app=$!
pids+=($app)
holds_within "$started" 3 shown '^AviloWin$' || fail "with standard error closed no window came up within 3 s"
choose_exit "$(visible '^AviloWin$')"
ended_with_0 "standard error closed"

# --- A tick of two thousand million steps, which would run for half an hour: Exit still ends
# the program within a second.
folder_with long '[config]\nweather=CLEAR\nmoves_per_frame=2000000000\n'
start_in long
wait_for shown '^AviloWin$' || fail "long ticks: the main window did not come up"
sleep 1  # the first tick is running by now
window=$(visible '^AviloWin$')
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key alt+f
sleep 0.5
asked=$(date +%s%N)
xdotool key x
holds_within "$asked" 1 bash -c "! kill -0 $app 2>/dev/null" || fail "long ticks: Exit took more than 1 s"
ended_with_0 "long ticks"

# --- Files that are not regular files. A FIFO or a device as the plane file is a file that
# cannot be opened: the question comes. As the settings file each is a missing settings file:
# the program flies its defaults (the trainer's file is beside it). Either comes at once, where
# a plain open of a FIFO would block for ever and /dev/zero would never end.
make_special() {  # PATH KIND
  if [ "$2" = fifo ]; then mkfifo "$1"; else ln -s /dev/zero "$1"; fi
}
for special in fifo device; do
  folder_with "plane_$special" '[config]\nplane_file=special.pla\n'
  make_special "$work/plane_$special/special.pla" "$special"
  started=$(date +%s%N)
  start_in "plane_$special"
  holds_within "$started" 3 shown '^Error$' || fail "a $special as plane file: no question within 3 s"
  xdotool windowactivate --sync "$(visible '^Error$')" >/dev/null 2>&1 || true
  xdotool key n
  ended_with_0 "a $special as plane file, answered No"

  folder_with "settings_$special"
  make_special "$work/settings_$special/AviloWin.ini" "$special"
  started=$(date +%s%N)
  start_in "settings_$special"
  holds_within "$started" 3 shown '^AviloWin$' || fail "a $special as settings file: no window within 3 s"
  sleep 0.5
  ! shown '^Error$' || fail "a $special as settings file: the plane-file question came up"
  choose_exit "$(visible '^AviloWin$')"
  ended_with_0 "a $special as settings file"
done

# --- Second run: the plane file is missing, and the question is answered No.
run="$work/missing"
mkdir -p "$run"
cp "$program" "$run/avilowin"
printf '[config]\nweather=CLEAR\nplane_file=missing.pla\n' >"$run/AviloWin.ini"
(cd "$run" && exec env -u QT_LOGGING_RULES ./avilowin) >"$work/missing.log" 2>&1 &
app=$!
pids+=($app)
wait_for shown '^Error$' || fail "the plane-file question did not come up"
window=$(visible '^AviloWin$')
if [ -n "$window" ]; then
  read -r wx wy ww wh < <(geometry "$window")
  shot "$work/question.ppm"
  $check blank "$work/question.ppm" "$wx" "$wy" "$ww" "$wh" || fail "a frame was drawn before the question"
fi
question=$(visible '^Error$')
xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
xdotool key n
wait_for bash -c "! kill -0 $app 2>/dev/null" || fail "No did not end the program"
code=0
wait "$app" || code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code after No"
# Unless a developer asks for them, the debug texts are not written.
! grep -qE '^(Creation|Start Application)$' "$work/missing.log" || fail "debug texts unasked for: $(cat "$work/missing.log")"
echo "passed"
