#!/usr/bin/env bash
# Fails when a Qt header is included outside the Qt platform files, the window files of src/window
# and their tests, an SDL header outside the SDL platform files and their tests, or an FFmpeg
# header (libav*, libsw*) outside the tool's video encoder. The logic reaches the platform only
# through plain interfaces, and each backend stays in its own folder or file.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
qt_headers='Q[A-Za-z]*|Qt[A-Za-z]*/[^>"]*'
qt_allowed='^(src/platform/qt/|src/window/(main\.cpp|program\.|main_window\.|client_view\.|about_dialog\.|about_program_box\.|file_dialogs\.|end_signals\.|joystick_setup_dialog\.|joystick_setup_rows\.|keys_dialog\.|air_dialog\.|status_label\.|sound_menu\.|volume_dialog\.)|tests/platform/qt/|tests/window/(program_|main_window_|about_dialog_|about_program_box_|file_dialogs_|joystick_setup_dialog_|keys_dialog_|air_dialog_|sound_menu_|window_)|tools/avilo/plot/plot_drawing_qt\.cpp|bench/floor_window\.cpp|bench/render_frame_bench\.cpp|tests/tools/plot_command_test\.cpp|tests/perf/window_paint_allocation_test\.cpp)'
sdl_headers='SDL2?/[^>"]*|SDL[_A-Za-z0-9]*\.h'
sdl_allowed='^(src/platform/sdl/|tests/platform/sdl/)'
ffmpeg_headers='libav[a-z]*/[^>"]*|libsw[a-z]*/[^>"]*'
ffmpeg_allowed='^tools/avilo/render/video_encoder_ffmpeg\.cpp$'

# Prints file:line:text of each include of one of the headers in a file outside the allowed paths.
misplaced() {  # misplaced HEADERS ALLOWED
  local pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($1)[>\"]"
  grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$pattern" src tools tests bench \
       2>/dev/null \
    | while IFS=: read -r file line rest; do
        if ! [[ "$file" =~ $2 ]]; then echo "$file:$line:$rest"; fi
      done || true
}

failed=0
bad=$(misplaced "$qt_headers" "$qt_allowed")
if [ -n "$bad" ]; then
  echo "Qt header included outside the Qt platform files, the window files and their tests:"
  echo "$bad"
  failed=1
fi
bad=$(misplaced "$sdl_headers" "$sdl_allowed")
if [ -n "$bad" ]; then
  echo "SDL header included outside the SDL platform files and their tests:"
  echo "$bad"
  failed=1
fi
bad=$(misplaced "$ffmpeg_headers" "$ffmpeg_allowed")
if [ -n "$bad" ]; then
  echo "FFmpeg header included outside the tool's video encoder:"
  echo "$bad"
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "include rule holds"
