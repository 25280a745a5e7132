/*
 * Takes each profile and set of inputs down two paths, one through calibrate_joystick and
 * poll_controls and one through preview_controls, and expects equal results. The first leaves its
 * results in flight_state and joystick_state; the second gets the profile, inputs and ranges as
 * arguments and returns a ControlPreview. The shared state is reset for each case before the
 * device and ranges go in.
 */
#include "controls/control_preview.h"

#include <gtest/gtest.h>

#include "controls/control_mapping.h"
#include "controls/joystick.h"
#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

using platform::ControllerInputs;
using platform::ControllerProfile;

// The preview must give what a tick gives once the profile is in force: here the profile is
// applied by hand to a scripted device that start-up calibrates and the tick then reads.
TEST(ControlPreviewTest, ShowsWhatTheTickWouldGive) {
    struct Case {
        const char* name;
        ControllerProfile profile;
        std::int32_t x_range, y_range;
        ControllerInputs inputs;
    };
    ControllerInputs transmitter;
    transmitter.axis_count = 8;
    transmitter.button_count = 2;
    const std::int16_t axes[] = {-26214, 13107, -6553, 0, 1, 2, 3, 4};
    for (int a = 0; a < 8; ++a) {
        transmitter.axes[a] = axes[a];
    }
    transmitter.buttons[1] = true;
    ControllerInputs pad;
    pad.axis_count = 6;
    pad.button_count = 21;
    pad.axes[2] = -32768;
    pad.axes[3] = 32767;
    pad.axes[5] = 20000;
    pad.buttons[9] = pad.buttons[10] = true;
    ControllerProfile flat = platform::identity_profile;
    // A minimum equal to the maximum leaves a span of zero, so this case checks that both paths
    // settle on the same reading for it.
    flat.aileron.min = flat.aileron.max = 100;
    const Case cases[] = {
        {"transmitter TAER", platform::transmitter_taer_profile, 80, 80, transmitter},
        {"gamepad, other ranges", platform::gamepad_profile, 64, 100, pad},
        {"identity on the transmitter", platform::identity_profile, 80, 80, transmitter},
        {"a travel of no length", flat, 80, 80, transmitter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        testing::ScriptedJoystick device;
        device.caps = platform::profile_caps(c.profile, c.inputs.axis_count, 0);
        device.position = platform::profile_position(c.profile, c.inputs, 0);
        platform::services().joystick = &device;
        // The ranges go in before calibration, which works the scales out from them.
        joystick_state.joy_x_range = c.x_range;
        joystick_state.joy_y_range = c.y_range;
        calibrate_joystick();
        // Set after calibration, which writes this flag from the number of axes, so the throttle
        // axis counts in each case.
        aircraft_params.joystick_throttle = 1;
        aircraft_params.view_scale = 300.0;
        poll_controls();
        const ControlPreview preview = preview_controls(c.profile, c.inputs, c.x_range, c.y_range);
        EXPECT_EQ(preview.aileron, flight_state.aileron);
        EXPECT_EQ(preview.elevator, flight_state.elevator);
        EXPECT_EQ(preview.throttle, flight_state.throttle);
        // The joystick flags are 1 for released, so 0 means the button is held.
        EXPECT_EQ(preview.zoom_in, joystick_state.joy_button1_up == 0);
        EXPECT_EQ(preview.zoom_out, joystick_state.joy_button2_up == 0);
    }
}

}  // namespace
}  // namespace avilo
