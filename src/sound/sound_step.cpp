/*
 * Copies the flight's shared records into one value, so the synthesiser can work out its voices at
 * the tick's end without reading the world again.
 */
#include "sound/sound_step.h"

#include <atomic>

#include "world/world.h"

namespace avilo {

SoundStep sound_step_from_world() {
    SoundStep step;
    step.position = flight_state.position;
    step.velocity = flight_state.velocity;
    step.speed = flight_state.speed;
    step.throttle = flight_state.throttle;
    step.thrust_coef = aircraft_params.thrust_coef;
    step.airborne = flight_state.airborne;
    step.crashed = flight_state.crashed;
    // Relaxed suffices: the tick lock the caller holds orders the other fields.
    step.launches = frame_clock.facts.launches.load(std::memory_order_relaxed);
    step.right_axis = scene_view.camera.right_axis;
    step.view_axis = scene_view.camera.view_axis;
    return step;
}

}  // namespace avilo
