#pragma once

#include "world/vector3.h"

namespace avilo {

inline constexpr double crash_sink_rate = -0.03;  // units per step; a faster touchdown is a crash

// Advances the one FlightState by one step. It neither projects nor draws: the frame tick
// projects the scene after every step.
void flight_step();

// True when a step whose unrounded height sum is zsum ends on the ground: strictly below the
// ground contact level -1.8, so a sum of exactly -1.8 ends in the air.
bool ends_on_ground(double zsum);

// out = v / |v| as vector_normalize does, when |v| is a positive finite number; otherwise
// returns false and leaves out unchanged.
bool normalize_axis(const Vector3& v, Vector3& out);

}  // namespace avilo
