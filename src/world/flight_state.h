#pragma once

#include <cstdint>

#include "world/vector3.h"

namespace avilo {

// The one simulation record. Set-up and launch fill it, the flight step advances it, the
// controls set its control positions, and the projection and the texts read it.
struct FlightState {
    Vector3 position;          // world units, the aircraft's reference point
    Vector3 velocity;          // units per step; vertical part 0 after a step that ended rolling
    Vector3 forward;           // unit body y axis, the direction of flight
    Vector3 side;              // unit body x axis, toward the right wing
    Vector3 up;                // unit body z axis, the direction of lift
    double speed;              // length of the velocity at the start of the latest step, per step
    double elevator;           // -1 to 1; positive pushes along -up (nose down)
    double aileron;            // -1 to 1; positive tilts side toward up
    double throttle;           // 0 to 1
    double current_drag_coef;  // drag coefficient in force for the next step
    double saved_drag_coef;    // the plane file's drag coefficient, for flight in the air
    Vector3 gravity_vector;    // (0, 0, -gravity), units per step per step
    std::int32_t airborne;     // 1 after a step that ended above the ground contact level
    std::int32_t crashed;      // 1 from a hard touchdown until the next launch
};

}  // namespace avilo
