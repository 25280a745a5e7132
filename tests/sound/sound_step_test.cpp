/*
 * Fills the global flight records, camera and launch count with recognisable values and checks
 * that sound_step_from_world copies them into the right fields of a SoundStep.
 */
#include "sound/sound_step.h"

#include <gtest/gtest.h>

#include "world/world.h"

namespace avilo {
namespace {

TEST(SoundStepTest, TakesTheModelAndTheEyeFromTheFlightRecords) {
    // Clearing first gives the fields not set below a known value, which is why crashed is
    // expected to be 0.
    world.flight = FlightRecords{};
    flight_state.position = {1.0f, 2.0f, 3.0f};
    flight_state.velocity = {0.25f, -0.5f, 0.125f};
    flight_state.speed = 0.5;
    flight_state.throttle = 0.75;
    flight_state.airborne = 1;
    aircraft_params.thrust_coef = 0.002;
    scene_view.camera.right_axis = {0.0f, 1.0f, 0.0f};
    scene_view.camera.view_axis = {1.0f, 0.0f, 0.0f};
    frame_clock.facts.launches.store(7);

    const SoundStep step = sound_step_from_world();
    EXPECT_EQ(step.position.y, 2.0f);
    EXPECT_EQ(step.velocity.x, 0.25f);
    EXPECT_EQ(step.speed, 0.5);
    EXPECT_EQ(step.throttle, 0.75);
    EXPECT_EQ(step.thrust_coef, 0.002);
    EXPECT_EQ(step.airborne, 1);
    EXPECT_EQ(step.crashed, 0);
    EXPECT_EQ(step.launches, 7u);
    EXPECT_EQ(step.right_axis.y, 1.0f);
    EXPECT_EQ(step.view_axis.x, 1.0f);
    // The records are global, so they and the launch count are put back for the tests that follow.
    world.flight = FlightRecords{};
    frame_clock.facts.launches.store(0);
}

}  // namespace
}  // namespace avilo
