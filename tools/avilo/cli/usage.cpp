/*
 * Holds the tool's help as one raw string literal and hands out a pointer to it; nothing here
 * prints it. The text goes from the commands to the options, then the input script's events, the
 * recording and the exit statuses. It is written by hand and takes nothing from the code that
 * reads the options, so a new option, default or limit has to be entered here as well as where it
 * is parsed. For example, FlyOptions starts with row_every_step true and task_name "free", which
 * the text repeats as the defaults of --every and --task.
 */
#include "cli/command_line.h"

namespace avilo::tool {

const char* usage_text() {
    return R"(Usage: avilo COMMAND [OPTIONS]

Runs the simulator's own code without a window, for plane-file authors and for tests.

Commands:
  avilo plane FILE
  avilo plane --strict FILE
      Reads FILE as the simulator does and prints its nine values, each marked
      "file" or "default", then the wing half-span, fin height, tailplane
      half-span and the 13 vertices of the drawn model. Then warns, on
      standard error as "warning: FILE:LINE: ...", of the traps in the file: a
      first line that is no number, a decimal comma, a line of 254 characters
      or more, a flag starting with a lower-case f, a value that is negative or
      more than 20 times beyond the sample files' range, a thrust near the
      glider limit 0.002, a line keeping its default before later lines. With
      --strict any warning makes the exit status 1.
  avilo fly [--plane FILE] [--ticks N] [--moves M] [--every step|tick]
            [--input FILE] [--controls FILE] [--settings FILE] [--scene]
            [--record FILE] [--task NAME]
      Sets up and launches the aircraft as the simulator's start-up does, runs
      N frame ticks of M flight steps each and prints the flight as CSV. With
      --input RECORDING it replays a flight recording instead, with its own
      plane, settings and ticks; --record writes the flight's recording. In
      air that is not still, the CSV adds the air's velocity at the model.
      --task flies a script under a task, which --record writes in the
      recording's header (docs/tasks.md).
  avilo render [--plane FILE] [--ticks N] [--moves M] [--input FILE]
               [--controls FILE] [--settings FILE] [--weather TEXT]
               [--page-flip yes|no] [--size WxH] [--period MS] [--tick T]
               --out FILE.png
  avilo render [OPTIONS] [--out FILE.png] --video FILE.mp4
  avilo render [OPTIONS] [--out FILE.png] [--video FILE.mp4] --audio FILE.wav
      Flies as 'avilo fly' does, drawing every tick, and writes the picture of
      the last tick (or of tick T) as PNG. With --video, also a video of every
      tick, one frame a tick: H.264 in MP4 at 1000/MS frames a second. With
      --audio, the flight's sound as a WAV file, which the video then carries
      too (as it does when the settings' [sound] has sound=on).
  avilo report [--with-default] [--csv] [--moves M] [--period MS]
               [--settings FILE] FILE...
      Flies the same test flights with each plane file through the simulator's
      own flight step (take-off, top and slowest level speed, best climb,
      glide and sink, roll, tightest level turn, touchdown) and prints a table
      of their figures, a column a file. The plane designer's guide
      (docs/plane-authors.md) defines each figure. With --settings the flights
      go in that file's air, and a wind adds the figures a pilot needs in it.
  avilo plot [--plane FILE] [--compare FILE2] [--input FILE] [--controls FILE]
             [--settings FILE] [--ticks N] [--moves M] [--period MS]
             [--size WxH] --out FILE.svg|FILE.png
      Flies as 'avilo fly' does and draws the altitude, the speed and the
      controls against time and the ground track seen from above, with its
      start and direction, the runway markers, the far poles, the eye and
      each lift-off, touchdown and crash. With
      --input RECORDING it draws the recorded flight, and --compare flies
      FILE2 through the recording's keys and joystick readings.
  avilo check RECORDING
      Replays a flight recording and compares the state with each of its
      checkpoints: "N ticks, all C checkpoints match" (C the checkpoints
      compared, "the 1 checkpoint matches" for one), or status 3 and "The
      replay differs from the recording at tick N". A recording without its
      end line, as a crash or a power cut leaves it, is checked as far as its
      whole lines go, and the line says so.
  avilo score [--csv] RECORDING
      Replays a flight recording as 'avilo check' does and prints the figures
      of its flight, a line each: "flight time: S" (the ticks times
      frame_period_ms, in seconds to one decimal), "landings: N" (touchdowns
      without a crash), "crashes: N" and "highest altitude: N" (the altitude
      text's highest number). A recording of a task then gives "score: X" and
      what gave it, as in score: 68.0 (landed 3.2 from the spot), score: 0.0
      (crashed) or score: no landing. A recording that cannot be read or
      differs from its replay is refused as 'avilo fly --input' refuses it.

Options:
  --plane FILE        plane file to fly (default: the built-in trainer; no file is read)
  --ticks N           frame ticks to run (default 100)
  --moves M           flight steps in each tick (default 1, as moves_per_frame)
  --period MS         report, plot, render: milliseconds a tick, for the times in
                      seconds and the video's frame rate (default 30, as frame_period_ms)
  --every step|tick   fly: one CSV row after every flight step (default) or every tick
  --input FILE        input script: control positions, typed keys and a virtual joystick
  --controls FILE     a controls file (as controls.ini) that the script's devices are
                      read with; without it they read as with no controls file
  --settings FILE     fly, render, plot, report: a settings file (as AviloWin.ini),
                      read as the simulator reads its own: the flight settings, the
                      air and for render the sound; --moves, --period, --weather and
                      --page-flip win over it
  --scene             fly: add the screen points of the model, shadow and markers
  --record FILE       fly: write the flight's recording to FILE (replaced whole)
  --task NAME         fly: the task a script is flown under: free (default) or
                      spot-landing
  --weather TEXT      render: "CLOUDY" in any case gives the grey scene (default),
                      anything else the blue sky and green ground
  --page-flip yes|no  render: draw into an off-screen page and copy it (default no)
  --size WxH          render, plot: picture size in pixels (default 640x350,
                      for plot 800x600)
  --out FILE.png      render, plot: where the picture goes; plot also writes SVG
  --tick T            render: the PNG shows tick T (1 to N) instead of the last one
  --video FILE.mp4    render: the video of every tick, H.264 (yuv420p) in MP4, with
                      a progress bar on a terminal; --size must be even both ways
                      (an odd side is refused), and --period at most 60000
  --audio FILE.wav    render: the flight's sound, as the simulator plays it, in a WAV
                      file of 48000 16-bit stereo frames a second, MS * 48 a tick;
                      the video gets it as an AAC track. Loudness and voices come
                      from the --settings file's [sound]
  --compare FILE2     plot: also fly FILE2 under the same script, in one figure
  --with-default      report: a column for the built-in trainer first
  --csv               report: print the table as CSV; score: the figures, the
                      task and the score as a header line and a line of values
  --strict            plane: any warning makes the exit status 1
  --help, -h          shows this text
  --version           shows the version

Input script, one event a line, '#' starts a comment:
  joystick AXES BUTTONS [gamepad]
                             attach a virtual joystick before set-up, or a game
                             controller (6 axes and 15 buttons or more)
  T throttle V               set the throttle before tick T (also elevator, aileron)
  T key TEXT                 type TEXT before tick T: \e Escape, \s space, \\ backslash
  T stick X Y Z B1 B2        from tick T on: SDL axis values -32768 to 32767 of
                             axes 0 to 2, buttons 0 and 1: 1 held, 0 released
  T axis I V                 from tick T on: SDL axis I at V (-32768 to 32767)
  T button I 0|1             from tick T on: SDL button I held or released
  T unplug, T plug           the device goes away, comes back before tick T
  T plug AXES BUTTONS [gamepad]
                             a new device, at rest, takes its place before tick T
  T restart                  File, Restart before tick T
  T air KEY VALUE...         the air from tick T on, as the Air dialog sets it: keys
                             of the settings file's [air], each before its value
  T controls FILE            the joystick set-up from tick T on, as the set-up's OK
                             sets it: a controls file, from the script's folder

A flight recording is such a script with a header; its first line is
"avilo-recording 1" (docs/formats/recording.md tells its format).

Exit status: 0 done, 1 a file could not be read or written (or, with --strict, a
warning), 2 bad arguments, script or recording, 3 a replay that differs from its
recording.
)";
}

}  // namespace avilo::tool
