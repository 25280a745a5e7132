#pragma once

namespace avilo {

// Puts every record of the flight and its view back at its program-start value: the flight
// state, the aircraft's values, what the plane file's reader left, the shape, the markers'
// computed sizes and points, the joystick's calibration and readings, the projected scene, the
// texts, the colours and the drawing surface's flags (but whether the surface exists, which is
// the platform's). A replay starts from them as the program does.
void reset_program_records();

}  // namespace avilo
