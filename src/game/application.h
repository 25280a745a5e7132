#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aircraft/plane_file.h"
#include "controls/key_commands.h"
#include "platform/controller_devices.h"
#include "world/recording_hooks.h"
#include "world/world.h"

namespace avilo {

// How a start-up or a loading ended: the model flies, or the plane file could not be opened and
// the pilot would not fly the default aircraft, which ends the run. Nothing after the question
// has run then; the caller ends the program.
enum class Loading : std::uint8_t { flying, run_ends };

// The start-up sequence, run once on the start message after the window is shown, with the
// settings looked up in settings_file_paths() and the plane file in find_plane_file(). A flight
// recorder in force (recording/flight_recorder.h) gets its header once the joystick is calibrated,
// before the clock starts.
Loading start_application();

// The same sequence with the settings read from the given files.
Loading start_application(const std::string& settings_path);
Loading start_application(const std::vector<std::string>& settings_paths);

// File > Open plane: the file's bytes are read first, then under the tick lock the start-up runs
// again with them, and the file stays the run's choice: the records as a fresh start has them, the
// flight settings in force, the loading and the calibration. A file that cannot be opened changes
// nothing and gives the reason; no question is ever asked with the lock held. The run's recorder
// ends its recording before the new plane loads and begins the new plane's, as at start-up, and a
// replay in force stops.
struct OpenedPlane {
    std::optional<std::string> cannot_open;  // why the file cannot be opened; nothing changed
};
OpenedPlane open_plane_command(const std::string& plane_file);

// Loading the aircraft, the middle of start-up: set-up with the plane file (whose question may
// end the run), the drawing surface, the sky colour as background fill, the joystick check and
// the first launch. The avilo tool loads its aircraft the same way.
Loading load_aircraft(const char* plane_file);

// The same, with the aircraft set up from the bytes of a plane file and no file read: a replay
// loads the recorded plane so.
void load_aircraft_from_bytes(const PlaneFileBytes& bytes);

// The shut-down sequence, run on window destruction: stop the clock, end a flight recording in
// force, release the surface.
void shut_down_application();

// The Restart command, under the tick lock; a flight recorder in force records it. The devices'
// throttle safety holds an open throttle again, as the restart key does.
void restart_command();

// A character typed into the window, under the tick lock; a flight recorder in force records it.
// What it asks of the window is for the window to do once it has returned and the lock is free.
WindowRequest char_command(unsigned int character_code);

// Whether the joystick is off because its last check (the loading's, or the joystick key's)
// could read no device although the joystick was asked for; safe without the tick lock.
bool joystick_missing();

// View > Auto zoom, under the tick lock: the automatic zoom on or off; a flight recorder in force
// records it.
void auto_zoom_command();

// The Air dialog's new air, under the tick lock: the flight goes on in it from the next step; a
// flight recorder in force records it.
void air_command(const AirSettings& air);

// A control put at a position, as the avilo tool's input script does, under the tick lock; a
// flight recorder in force records it.
void control_command(ControlKind control, double value);

// What the four commands above do, for a caller that holds the tick lock already: a replay
// applies its recorded events so, inside the tick.
void restart_flight();
WindowRequest type_char(unsigned int character_code);
// A recording's key record, replayed under the tick lock: a recorder in force records it as it
// was, and the key acts as it did when the record was written (see on_recorded_char).
WindowRequest type_recorded_char(unsigned int character_code);
void switch_auto_zoom_flight();
void set_air(const AirSettings& air);
void set_control(ControlKind control, double value);

// New controls from the set-up dialog, under the tick lock: a replay in force stops, as the pilot
// takes over, the devices take them and the joystick is calibrated again, as at start-up; the
// flight goes on.
void controls_command(platform::ControllerDevices& devices, const platform::ControlsFile& controls);
// The calibration after a set-up, for a caller that holds the tick lock: a recorder in force
// records the set-up before the calibration's call, and a replay applies its record so.
void calibrate_set_up_joystick();

// The size handler: minimised pauses, anything else resumes and refits, once the surface exists.
void size_command(bool minimized);

// The window's hold: no tick starts while it is held, the window shown; one already running
// finishes. It is no part of the flight's state, so a recording goes on after it as if there had
// been none.
void hold_command(bool held);

}  // namespace avilo
