#pragma once

#include "world/air_settings.h"
#include "world/air_state.h"
#include "world/vector3.h"

namespace avilo {

// The air's velocity at a point, in units per step: the steady wind, the gust about it and the
// thermals' climb or sink there.
Vector3 air_velocity_at(const AirSettings& settings, const AirState& state, double x, double y, double z);

// The steady wind alone, units per step, as the settings give it.
Vector3 steady_wind(const AirSettings& settings);

// Starts the air of a flight from the settings' seed: the gusts at rest, the thermals placed.
void start_air(const AirSettings& settings, AirState& state);

// Advances the gusts and the thermals by one flight step, starting the air first if it has not
// started. Still air is never advanced.
void advance_air(const AirSettings& settings, AirState& state);

}  // namespace avilo
