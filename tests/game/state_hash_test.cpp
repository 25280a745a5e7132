/*
 * Checks which bytes of the program's records reach state_hash and which stay out of it. The
 * fixture brings the global records to one known state; the first test changes one thing at a time
 * there and expects another hash, the second changes what must not count and expects the same one.
 * The last test needs no fixture: it compares freshly made records with a fixed number, so a
 * change to the hashed start values or to the hash itself shows there.
 */
#include "game/state_hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "controls/joystick.h"
#include "game/application.h"
#include "test_support/platform_doubles.h"

namespace avilo {
namespace {

class StateHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        load_aircraft("");
        calibrate_joystick();
    }
    void TearDown() override { testing::reset_program_state(); }
};

TEST_F(StateHashTest, EveryFieldCountsBitForBit) {
    // The lambdas capture nothing, so they convert to plain function pointers and reach the
    // records as globals.
    struct Case {
        const char* name;
        void (*change)();
    };
    // Every change must alter bits of the prepared state, or its case fails. The position must not
    // start at zero, nor the throttle at 1, since nextafter would then return the same value.
    // Minus zero equals zero under ==, so only a hash of the bits tells them apart.
    const Case cases[] = {
        {"a position's lowest bit", [] { flight_state.position.y = std::nextafter(flight_state.position.y, 0.0f); }},
        {"minus zero for zero", [] { flight_state.velocity.x = -0.0f; }},
        {"the throttle's lowest bit", [] { flight_state.throttle = std::nextafter(flight_state.throttle, 1.0); }},
        {"crashed", [] { flight_state.crashed = 1; }},
        {"the zoom", [] { aircraft_params.view_scale = 257.0; }},
        {"the joystick throttle flag", [] { aircraft_params.joystick_throttle ^= 1; }},
        {"a vertex of the shape", [] { aircraft_shape.vertex[12].x = 1.0f; }},
        {"the zoom a launch puts back", [] { saved_view_scale = 1024.0; }},
        {"a marker's size", [] { airfield_markers[11].half_size += 1; }},
        {"a calibration's device", [] { joystick_state.joystick_caps.device = 9; }},
        {"a scale", [] { joystick_state.joy_scale_z = 0.5f; }},
        {"calibrated", [] { joystick_state.calibrated = !joystick_state.calibrated; }},
        {"a button", [] { joystick_state.joy_button2_up ^= 1; }},
        {"the camera", [] { scene_view.camera.view_axis.z = 0.25f; }},
        {"a shadow point on the screen", [] { scene_view.shadow_screen[7].y = -1; }},
        {"the painter's flag", [] { scene_view.underside_seen ^= 1; }},
        {"a byte after a text's end", [] { instrument_texts.altitude_text[18] = 'x'; }},
        {"page flipping", [] { drawing_surface.page_flip ^= 1; }},
        {"the line colour", [] { scene_colours.line_colour = 0; }},
    };
    const std::uint64_t base = state_hash();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_NE(state_hash(), base);
        testing::reset_program_state();
        load_aircraft("");
        calibrate_joystick();
        // Stops the test if the state did not come back, because a leftover change would let the
        // later cases pass whatever their own change does.
        ASSERT_EQ(state_hash(), base);
    }
}

TEST_F(StateHashTest, NeitherPaddingNorTheReadersLeftoversNorTheRunCount) {
    FlightRecords records = world.flight;
    const std::uint64_t base = state_hash(records);
    // The flight state's gaps: after its last vector before the doubles, and after its flags.
    auto* bytes = reinterpret_cast<unsigned char*>(&records.flight_state);
    // Each pair is a half-open byte range, from the end of one member to the start of the next or
    // to the end of the struct.
    const std::size_t gaps[][2] = {{offsetof(FlightState, up) + sizeof(Vector3), offsetof(FlightState, speed)},
                                   {offsetof(FlightState, crashed) + sizeof(std::int32_t), sizeof(FlightState)}};
    for (const auto& gap : gaps) {
        for (std::size_t i = gap[0]; i < gap[1]; ++i) {
            // The exclusive or changes a byte whatever it held before.
            bytes[i] ^= 0xa5;
        }
    }
    EXPECT_EQ(state_hash(records), base);
    records.plane_file_values_read[8] ^= 1;
    records.plane_file_open_error = 2;
    records.plane_file_bytes.bytes[0] ^= 1;
    EXPECT_EQ(state_hash(records), base);
    // These two are globals outside the copy, so the hash is now taken of the live records, which
    // must still match the copy's.
    surface_created ^= 1;
    flight_settings.moves_per_frame = 3;
    EXPECT_EQ(state_hash(), base);
}

// The records at the program's start give one fixed hash on every machine.
TEST(StateHashOfStart, IsTheProgramsOwn) { EXPECT_EQ(state_hash(FlightRecords{}), 0x49859a93a18b9db5u); }

}  // namespace
}  // namespace avilo
