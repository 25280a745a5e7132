/*
 * Checks how a controller profile turns raw SDL axes and buttons into the joystick ranges and
 * readings that the game sees. profile_caps gives the ranges from the profile and the device's
 * axis count, and profile_position gives one reading from the profile and the inputs; both work on
 * SDL's value plus 32768, mirrored within 65535 when an axis is reversed. The other tests cover
 * apply_stick_mode, which rewrites a profile's axes, and the low-rate button, which narrows a
 * control's reading while its range stays the same.
 */
#include "platform/controller_profile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace avilo::platform {
namespace {

// The counts grow with the lists, so an axis or button past the end of a list is one the device
// lacks.
ControllerInputs inputs_of(std::initializer_list<std::int16_t> axes, std::initializer_list<bool> buttons = {}) {
    ControllerInputs inputs;
    for (const std::int16_t value : axes) {
        inputs.axes[inputs.axis_count++] = value;
    }
    for (const bool held : buttons) {
        inputs.buttons[inputs.button_count++] = held;
    }
    return inputs;
}

TEST(ControllerProfileTest, TheIdentityProfileGivesTheJoystickOfOld) {
    // Each axis reports SDL's value plus 32768 over 0 to 65535; buttons 0 and 1 are buttons 1 and 2.
    const JoystickCaps caps = profile_caps(identity_profile, 3, 9);
    EXPECT_EQ(caps.x_min, 0u);
    EXPECT_EQ(caps.x_max, 65535u);
    EXPECT_EQ(caps.y_min, 0u);
    EXPECT_EQ(caps.y_max, 65535u);
    EXPECT_EQ(caps.z_min, 0u);
    EXPECT_EQ(caps.z_max, 65535u);
    EXPECT_EQ(caps.num_axes, 3u);
    EXPECT_EQ(caps.device, 9u);
    // The inputs are the two ends and the middle of SDL's range, so an offset that is wrong by one
    // shows. The device number comes from the last argument, not from the inputs.
    const JoystickPosition position = profile_position(identity_profile, inputs_of({-32768, 0, 32767}, {false, true}), 9);
    EXPECT_EQ(position.x, 0u);
    EXPECT_EQ(position.y, 32768u);
    EXPECT_EQ(position.z, 65535u);
    EXPECT_EQ(position.buttons, joystick_button2);
    EXPECT_EQ(position.device, 9u);
}

TEST(ControllerProfileTest, CapabilitiesFollowTheTravelReverseAndThrottleAxis) {
    struct Case {
        const char* name;
        AxisSource aileron;
        AxisSource throttle;
        std::int32_t device_axes;
        std::uint32_t x_min, x_max, z_min, z_max, num_axes;
    };
    // Serves as the control that a case is not about; its range comes out as 0 to 65535.
    constexpr AxisSource full{0, false, -32768, 32767};
    // Reversing swaps the ends, so the range still runs upwards: -26214 to 20000 is 6554 to 52768
    // before the mirror, and 65535 - 52768 = 12767 to 65535 - 6554 = 58981 after it. Axes count
    // from zero, so a device with five has axis 4 as its last and lacks axis 5.
    const Case cases[] = {
        {"eighty per cent", {0, false, -26214, 26214}, {2, false, -26214, 26214}, 3, 6554, 58982, 6554, 58982, 3},
        {"reversed: 65535 - (max + 32768) to 65535 - (min + 32768)", {0, true, -26214, 20000}, {2, true, -100, 32767},
         3, 12767, 58981, 0, 32867, 3},
        {"min = max stays, for the zero scale", {0, false, 5, 5}, full, 3, 32773, 32773, 0, 65535, 3},
        {"min above max is refused: the whole travel", {0, false, 100, -100}, {2, true, 9, 8}, 3, 0, 65535, 0, 65535, 3},
        {"travel beyond SDL's range is held in it", {0, false, -40000, 40000}, full, 3, 0, 65535, 0, 65535, 3},
        {"no throttle axis: two axes", full, {no_axis, false, -32768, 32767}, 3, 0, 65535, 0, 65535, 2},
        {"a throttle axis the device lacks: two axes", full, {5, false, -32768, 32767}, 5, 0, 65535, 0, 65535, 2},
        {"the throttle on the device's last axis", full, {4, false, -32768, 32767}, 5, 0, 65535, 0, 65535, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The elevator keeps its default, so the y range is not checked here.
        ControllerProfile profile;
        profile.aileron = c.aileron;
        profile.throttle = c.throttle;
        const JoystickCaps caps = profile_caps(profile, c.device_axes, 1);
        EXPECT_EQ(caps.x_min, c.x_min);
        EXPECT_EQ(caps.x_max, c.x_max);
        EXPECT_EQ(caps.z_min, c.z_min);
        EXPECT_EQ(caps.z_max, c.z_max);
        EXPECT_EQ(caps.num_axes, c.num_axes);
    }
}

TEST(ControllerProfileTest, PositionsComeFromTheMappedAxesAndButtons) {
    struct Case {
        const char* name;
        ControllerProfile profile;
        ControllerInputs inputs;
        std::uint32_t x, y, z, buttons;
    };
    // The values differ from axis to axis, so a reading shows which axis it came from.
    const ControllerInputs eight = inputs_of({-26214, 1000, -2000, 26214, 7, 8, 9, 10}, {false, true, false, true, true});
    // For TAER, x is axis 1 (1000 + 32768 = 33768), y is axis 2 (-2000 + 32768 = 30768) and z is
    // axis 0 mirrored (65535 - 6554 = 58981). The last case has a travel of only -1 to 1 and still
    // reads 0 and 65535: the travel limits the capabilities, not the position. A missing axis
    // reads 32768, the middle, rather than an end.
    const Case cases[] = {
        {"TAER: throttle reversed from axis 0", transmitter_taer_profile, eight, 33768, 30768, 58981,
         joystick_button2},
        {"AETR", transmitter_aetr_profile, eight, 6554, 33768, 34767, joystick_button2},
        {"gamepad: right stick, right trigger reversed, shoulders", gamepad_profile,
         inputs_of({1, 2, -300, 400, 0, 32767}, {false, false, false, false, false, false, false, false, false, true,
                                                  true}),
         32468, 33168, 0, joystick_button1 | joystick_button2},
        {"axes and buttons the device lacks: SDL's centre, never held", transmitter_taer_profile,
         inputs_of({-5}, {true}), 32768, 32768, 32772, joystick_button1},
        {"no throttle axis and no buttons", {{0, false, -1, 1}, {1, true, -1, 1}, {no_axis, false, 0, 0}, no_button,
                                             no_button},
         inputs_of({-32768, -32768, 32767}, {true, true}), 0, 65535, 32768, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JoystickPosition position = profile_position(c.profile, c.inputs, 4);
        EXPECT_EQ(position.x, c.x);
        EXPECT_EQ(position.y, c.y);
        EXPECT_EQ(position.z, c.z);
        EXPECT_EQ(position.buttons, c.buttons);
    }
}

// Each mode fills the three axes of a two-stick device over SDL's whole travel, not reversed, and
// keeps each control's centre and shape; a mode outside 1 to 4 changes nothing.
TEST(ControllerProfileTest, AStickModeFillsTheAxesOfTwoSticks) {
    struct Case {
        std::int32_t mode;
        std::int32_t aileron, elevator, throttle;  // the axes it gives, or -2 for the profile as it was
    };
    const Case cases[] = {
        {1, 2, 1, 3}, {2, 2, 3, 1}, {3, 0, 1, 3}, {4, 0, 3, 1}, {0, -2, -2, -2}, {5, -2, -2, -2}, {-1, -2, -2, -2},
    };
    // Starts from a profile whose throttle is reversed, so that clearing the flag shows, and gives
    // the controls shape values of their own, so that losing one of them shows too.
    ControllerProfile before = transmitter_taer_profile;
    before.aileron.centre = 1200;
    before.aileron.expo = 350;
    before.elevator.trim = -20;
    before.throttle.low_rate = 500;
    before.failsafe = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ControllerProfile profile = before;
        apply_stick_mode(profile, c.mode);
        // The first axis alone marks a refused mode. The whole profile is then compared, so its
        // mode field must also stay as it was.
        if (c.aileron == -2) {
            EXPECT_EQ(profile, before);
            continue;
        }
        // Built from the same start, so whatever is not set here, such as the buttons, the
        // failsafe flag and the shapes, must come through unchanged.
        ControllerProfile expected = before;
        expected.mode = c.mode;
        expected.aileron.axis = c.aileron;
        expected.elevator.axis = c.elevator;
        expected.throttle.axis = c.throttle;
        for (AxisSource* source : {&expected.aileron, &expected.elevator, &expected.throttle}) {
            source->reverse = false;
            source->min = sdl_axis_min;
            source->max = sdl_axis_max;
        }
        EXPECT_EQ(profile, expected);
    }
}

// While the low-rate button is held, a control with a low rate reads at it over the same span
// as when it is released; a control without one, or a profile without the button, reads as
// before.
TEST(ControllerProfileTest, TheLowRateButtonReadsEachControlAtItsLowRate) {
    // Rates are in thousandths of the half travel of 32768 on either side of the centre. The
    // throttle gets no low rate, so the button must leave it alone.
    ControllerProfile low = identity_profile;
    low.low_rate_button = 2;
    low.aileron.low_rate = 500;   // no centre: the middle of the travel, -1, stands for it
    low.elevator.low_rate = 250;  // with a centre and a rate of its own
    low.elevator.centre = 1000;
    low.elevator.rate = 800;
    ControllerProfile button_only = identity_profile;
    button_only.low_rate_button = 2;
    struct Case {
        const char* name;
        const ControllerProfile* profile;
        std::int16_t aileron, elevator, throttle;
        bool held;
        std::uint32_t x, y, z;
    };
    // The elevator's 800 gives 32768 * 0.8, cut to 26214, and its 250 gives 8192. The aileron's
    // 500 gives 16384, so its ends move to 16384 and 49152. Halfway, 16383 lies 16384 of 32768
    // above the centre at -1; half of that half is 8192. With button_only the elevator has no
    // centre, so 1000 reads as plain 33768.
    const Case cases[] = {
        {"released: the low ends at the rate", &low, -32768, -32768, -32768, false, 0, 32768 - 26214, 0},
        {"held: the low ends at the low rate", &low, -32768, -32768, -32768, true, 16384, 32768 - 8192, 0},
        {"released: the high ends at the rate", &low, 32767, 32767, 32767, false, 65536, 32768 + 26214, 65535},
        {"held: the high ends at the low rate", &low, 32767, 32767, 32767, true, 49152, 32768 + 8192, 65535},
        {"released: the centres", &low, -1, 1000, 0, false, 32768, 32768, 32768},
        {"held: the centres stay", &low, -1, 1000, 0, true, 32768, 32768, 32768},
        {"held halfway: half of the half", &low, 16383, 1000, 0, true, 32768 + 8192, 32768, 32768},
        {"a button without low rates: as before", &button_only, -32768, 1000, 32767, true, 0, 33768, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JoystickCaps caps = profile_caps(*c.profile, 3, 1);
        // A control with a centre or a low rate reports centred_travel as its maximum, held or
        // released, because a range that moved with the button would undo the lower rate.
        const bool own = c.profile == &low;
        EXPECT_EQ(caps.x_max, own ? centred_travel : 65535u);
        EXPECT_EQ(caps.y_max, own ? centred_travel : 65535u);
        EXPECT_EQ(caps.z_max, 65535u);
        const JoystickPosition position =
            profile_position(*c.profile, inputs_of({c.aileron, c.elevator, c.throttle}, {false, false, c.held}), 1);
        EXPECT_EQ(position.x, c.x);
        EXPECT_EQ(position.y, c.y);
        EXPECT_EQ(position.z, c.z);
        // The low-rate button is not one of the joystick's two buttons, so holding it must not
        // show as a press.
        EXPECT_EQ(position.buttons, 0u);
    }
}

}  // namespace
}  // namespace avilo::platform
