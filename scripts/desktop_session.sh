# Sourced by the scripts that run windows on a desktop of their own: a folder for the session's
# files ($work), the processes to end when the script ends ($pids), polling, finding a shown
# window by its title and telling its size, and an X server (Xvfb) with the openbox window
# manager.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Polls a command every 0.1 s for up to 30 s.
wait_for() {
  local tries=300
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
shown() { [ -n "$(visible "$1")" ]; }
# A window's size, and whether it is WIDTH by HEIGHT: sized WINDOW WIDTH HEIGHT.
height_of() { local X Y WIDTH HEIGHT WINDOW SCREEN; eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$HEIGHT"; }
width_of() { local X Y WIDTH HEIGHT WINDOW SCREEN; eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$WIDTH"; }
sized() { [ "$(width_of "$1")" -eq "$2" ] && [ "$(height_of "$1")" -eq "$3" ]; }

# start_desktop WIDTHxHEIGHT: starts Xvfb with one screen of that size and openbox on it, sets
# DISPLAY and the xcb platform, and puts the server's process id into $server. Prints what
# failed and returns 1 when either does not come up.
start_desktop() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  pids+=($server)
  wait_for test -s "$work/display" || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  wait_for xdotool search --classname openbox >/dev/null 2>&1 || { echo "openbox did not start"; return 1; }
  export QT_QPA_PLATFORM=xcb
  unset QT_QPA_PLATFORMTHEME
}
