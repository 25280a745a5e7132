#pragma once

#include <string>

#include "platform/controller_devices.h"

namespace avilo {

// The start-up sequence, run once on the start message after the window is shown. Returns the
// name of the plane file that it loaded, as the settings gave it.
std::string start_application();

// The same sequence with the settings read from the file at settings_path.
std::string start_application(const std::string& settings_path);

// Loading the aircraft, the middle of start-up: set-up with the plane file (which may end the
// program), the drawing surface, the sky colour as background fill, the joystick check and the
// first launch. The avilo tool loads its aircraft the same way.
void load_aircraft(const char* plane_file);

// The shut-down sequence, run on window destruction: stop the clock, release the surface.
void shut_down_application();

// The Restart command, under the tick lock.
void restart_command();

// A character typed into the window, under the tick lock.
void char_command(unsigned int character_code);

// New controls from the set-up dialog, under the tick lock: the devices take them and the
// joystick is calibrated again, as at start-up; the flight goes on.
void controls_command(platform::ControllerDevices& devices, const platform::ControlsFile& controls);

// The size handler: minimised pauses, anything else resumes and refits, once the surface exists.
void size_command(bool minimized);

}  // namespace avilo
