/*
 * Flies the built-in trainer on the program's global state and judges the outcome mainly by
 * comparing state hashes. One test dirties the state after a flight and checks what a reset
 * restores and what it leaves. The other puts separate record sets in place, one after another,
 * and checks that no flight leaks into another. Since that state is global, the fixture resets it
 * before and after each test.
 */
#include "world/world.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "controls/joystick.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "game/state_hash.h"
#include "test_support/platform_doubles.h"

namespace avilo {
namespace {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { testing::reset_program_state(); }
    void TearDown() override { testing::reset_program_state(); }
};

// The built-in trainer as start-up leaves it, flown for some ticks at the given throttle.
void fly_trainer(double throttle) {
    load_aircraft("");
    calibrate_joystick();
    flight_state.throttle = throttle;
    for (int tick = 0; tick < 40; ++tick) {
        frame_tick(4);
    }
}

TEST_F(WorldTest, AResetPutsBackEveryProgramStartValueAndKeepsTheRun) {
    fly_trainer(1.0);
    scene_colours = SceneColours{9, 10, 0};
    drawing_surface.page_flip = 1;
    joystick_state.joy_x_range = 120;
    airfield_markers[3].position.x = 0.0f;
    plane_file_values_read[4] = 1;
    plane_file_open_error = 2;
    plane_file_bytes.size = 7;
    flight_settings.moves_per_frame = 3;
    // Shows that the state really has moved away from a fresh record set; otherwise the equal
    // hashes after the reset would prove nothing.
    ASSERT_NE(state_hash(), state_hash(FlightRecords{}));

    reset_flight_records();

    EXPECT_EQ(state_hash(), state_hash(FlightRecords{}));
    for (int i = 0; i < marker_count; ++i) {
        SCOPED_TRACE(i);
        // Compared as bits, since == would take 0.0f and -0.0f as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(airfield_markers[i].position.x),
                  std::bit_cast<std::uint32_t>(airfield_markers_at_start[i].position.x));
    }
    for (std::int32_t read : plane_file_values_read) {
        EXPECT_EQ(read, 0);
    }
    EXPECT_EQ(plane_file_open_error, 0);
    EXPECT_EQ(plane_file_bytes.size, 0u);
    EXPECT_EQ(surface_created, 1) << "the surface the flight made stays the run's";
    EXPECT_EQ(flight_settings.moves_per_frame, 3);
}

TEST_F(WorldTest, TwoInstancesFlyIndependently) {
    // Both copies are taken before the first flight, so all three flights begin from the same
    // records.
    FlightRecords second = world.flight;
    FlightRecords third = world.flight;
    fly_trainer(1.0);
    const std::uint64_t first_hash = state_hash();
    {
        const CurrentFlightRecords current(second);
        fly_trainer(0.0);
    }
    {
        const CurrentFlightRecords current(third);
        fly_trainer(1.0);
    }
    EXPECT_EQ(state_hash(), first_hash) << "the first flight is as it was left";
    EXPECT_NE(state_hash(second), first_hash) << "the second flew at its own throttle";
    // Equal throttle must give an equal hash even after two other flights, so state carried over
    // outside the records would show here.
    EXPECT_EQ(state_hash(third), first_hash) << "the third flew from the program's start as the first did";
}

}  // namespace
}  // namespace avilo
