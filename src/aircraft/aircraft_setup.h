#pragma once

#include "aircraft/plane_file.h"
#include "world/world.h"

namespace avilo {

// value when value >= 0.1, otherwise 0.1 (NaN included).
double at_least_tenth(double value);

// The wing half-span W for a lift coefficient, by its three cases.
double wing_half_span(double lift_coef);

// Reads the plane file and derives the shape, the gravity vector and the saved coefficients.
// False, with nothing derived, when the file could not be opened and the user would not fly the
// default aircraft: the run ends.
bool set_up_aircraft(const char* file_name);

// The same set-up from the bytes of a plane file (read_plane_bytes), with no file and no question.
void set_up_aircraft_from_bytes(const PlaneFileBytes& bytes);

// Where a launch puts the aircraft, for the plane in use: on the runway for a powered aircraft,
// in the air for a glider.
Vector3 launch_position();

// Puts the aircraft at its start: on the runway for a powered aircraft, in the air for a glider.
void launch_aircraft();

}  // namespace avilo
