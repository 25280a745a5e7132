#pragma once

#include <cstdint>

#include "world/vector3.h"

namespace avilo {

// What the sound takes from the flight after one flight step: the model as a source of sound and
// the pilot's eye, the listener at the origin, with the way it looks.
struct SoundStep {
    Vector3 position;          // flight_state.position, world units
    Vector3 velocity;          // flight_state.velocity, world units a step
    double speed = 0.0;        // flight_state.speed, world units a step
    double throttle = 0.0;     // flight_state.throttle, 0 to 1
    double thrust_coef = 0.0;  // aircraft_params.thrust_coef: a plane with little or none is a glider
    std::int32_t airborne = 0;
    std::int32_t crashed = 0;
    std::uint32_t launches = 0;  // frame_clock.facts.launches: a change is a new flight
    Vector3 right_axis;        // scene_view.camera.right_axis: the listener's right ear
    Vector3 view_axis;         // scene_view.camera.view_axis: where the listener looks
};

// The step the flight's records hold now, read after a flight step with the tick lock held.
SoundStep sound_step_from_world();

}  // namespace avilo
