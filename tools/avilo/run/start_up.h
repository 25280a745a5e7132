#pragma once

#include <optional>

#include "run/flight_options.h"

namespace avilo::tool {

// Sets up and launches the aircraft in the order of the simulator's start-up, with the surface
// and the joystick already installed. A plane file that cannot be opened ends the start-up there,
// with the reason printed: returns status 1.
std::optional<int> start_up(const FlightOptions& options);

}  // namespace avilo::tool
