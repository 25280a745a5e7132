#pragma once

#include "run/flight_options.h"

namespace avilo::tool {

// Sets up and launches the aircraft in the order of the simulator's start-up, with the surface
// and the joystick already installed. A plane file that cannot be opened ends the tool (status 1).
void start_up(const FlightOptions& options);

}  // namespace avilo::tool
