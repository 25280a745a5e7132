#pragma once

namespace avilo {

// Advances the one FlightState by one step and ends with the scene projection of that step.
void flight_step();

}  // namespace avilo
