/*
 * Drives poll_controls through a scripted joystick and checks what a tick leaves in flight_state
 * and aircraft_params. The device is read and scaled into joystick_state, then turned into
 * elevator, aileron, throttle and zoom; key_command writes to the same fields, so a poll that
 * reads the stick overrides the keys. The fixture resets the shared state, installs its device and
 * calibrates it, and the tests then change the device or the switches before polling.
 */
#include "controls/control_mapping.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "controls/joystick.h"
#include "controls/key_commands.h"
#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

using platform::joystick_button1;
using platform::joystick_button2;
using platform::JoystickPosition;

// A device whose x and y report 0 to 80 and whose third axis reports 0 to 60, so every raw
// position is also its scaled reading.
class ControlMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        device.caps = platform::JoystickCaps{0, 80, 0, 80, 0, 60, 3};
        device.position = JoystickPosition{40, 32, 60, 0};
        platform::services().joystick = &device;
        // Comes after the device is installed, since the scales are worked out from its ranges;
        // with three axes it also sets joystick_throttle to 1.
        calibrate_joystick();
    }

    testing::ScriptedJoystick device;
};

TEST_F(ControlMappingTest, TheStickSetsElevatorAndAileron) {
    struct Case {
        const char* name;
        std::uint32_t x, y;
        double aileron, elevator;
    };
    // Aileron is (40 - x) / 40 and elevator (32 - y) / 40, so the centre of y is not the middle of
    // its range. At y = 80 that gives -48 / 40 = -1.2, clamped to -1.0, while y = 0 reaches only
    // 0.8.
    const Case cases[] = {
        {"centre", 40, 32, 0.0, 0.0},
        {"left and back corner, clamped", 0, 80, 1.0, -1.0},
        {"right and forward corner", 80, 0, -1.0, 0.8},
        {"one unit off the centre", 41, 31, -0.025, 0.025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.position.x = c.x;
        device.position.y = c.y;
        poll_controls();
        EXPECT_EQ(flight_state.aileron, c.aileron);
        EXPECT_EQ(flight_state.elevator, c.elevator);
    }
}

TEST_F(ControlMappingTest, AReadingAtTheBottomOfTheIntegerRangeWrapsWithoutOverflow) {
    // A range of -2147483648 over one raw unit reads -2147483648; 40 minus that wraps to a
    // negative 32-bit difference, as the machine's own subtraction does.
    joystick_state.joy_x_range = INT32_MIN;
    device.caps.x_max = 1;
    device.position.x = 1;
    // The fixture's scale was made for a range of 80, so the new range and maximum count only
    // after calibrating again.
    calibrate_joystick();
    poll_controls();
    EXPECT_EQ(joystick_state.joy_x, INT32_MIN);
    // Without the wrap the difference would be 2147483688 and clamp to 1.0; wrapped it is
    // -2147483608 and clamps to -1.0.
    EXPECT_EQ(flight_state.aileron, -1.0);
}

TEST_F(ControlMappingTest, TheThirdAxisSetsTheThrottleWhenSwitchedOn) {
    struct Case {
        const char* name;
        std::int32_t joystick_throttle;
        std::uint32_t z;
        double throttle;
    };
    // Throttle is 1 - z / 60; with the axis switched off, the 0.25 set before the poll must
    // survive.
    const Case cases[] = {
        {"forward end", 1, 0, 1.0},
        {"back end", 1, 60, 0.0},
        {"middle", 1, 30, 0.5},
        {"switched off", 0, 0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aircraft_params.joystick_throttle = c.joystick_throttle;
        flight_state.throttle = 0.25;
        device.position.z = c.z;
        poll_controls();
        EXPECT_EQ(flight_state.throttle, c.throttle);
    }
}

TEST_F(ControlMappingTest, TheButtonsZoom) {
    struct Case {
        const char* name;
        std::uint32_t buttons;
        double view_scale;
    };
    // A tick with one button held multiplies or divides the scale by 1.1: 300 * 1.1 = 330 and 300
    // / 1.1 = 272.727. Both together set 256 instead of cancelling out.
    const Case cases[] = {
        {"both held reset", joystick_button1 | joystick_button2, 256.0},
        {"button 1 zooms in", joystick_button1, 330.0},
        {"button 2 zooms out", joystick_button2, 272.7272727272727},
        {"none held", 0, 300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aircraft_params.view_scale = 300.0;
        device.position.buttons = c.buttons;
        poll_controls();
        EXPECT_EQ(aircraft_params.view_scale, c.view_scale);
    }
}

TEST_F(ControlMappingTest, BothButtonsHeldResetTheZoomInEveryTick) {
    device.position.buttons = joystick_button1 | joystick_button2;
    key_command('+');
    poll_controls();
    EXPECT_EQ(aircraft_params.view_scale, 256.0);
    key_command('+');
    // The buttons were not released since the last poll, so a reset done only at the press would
    // leave the key's change standing.
    poll_controls();
    EXPECT_EQ(aircraft_params.view_scale, 256.0);
}

TEST_F(ControlMappingTest, TheJoystickPartIsSkippedUnlessEnabledReadableAndFlying) {
    struct Case {
        const char* name;
        std::int32_t joystick_enabled;
        std::int32_t crashed;
        bool attached;
        int reads;
    };
    const Case cases[] = {
        {"joystick off", 0, 0, true, 0},
        {"crashed", 1, 1, true, 0},
        {"read fails", 1, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aircraft_params.joystick_enabled = c.joystick_enabled;
        aircraft_params.joystick_throttle = 1;
        aircraft_params.view_scale = 300.0;
        flight_state.crashed = c.crashed;
        flight_state.elevator = 0.3;
        flight_state.aileron = -0.4;
        flight_state.throttle = 0.6;
        device.attached = c.attached;
        // If this position got through, it would give aileron 1.0, elevator 0.8, throttle 1.0 and
        // a view scale of 330, each unlike the value preset above.
        device.position = JoystickPosition{0, 0, 0, joystick_button1};
        device.reads = 0;
        poll_controls();
        EXPECT_EQ(device.reads, c.reads);
        EXPECT_EQ(flight_state.elevator, 0.3);
        EXPECT_EQ(flight_state.aileron, -0.4);
        EXPECT_EQ(flight_state.throttle, 0.6);
        EXPECT_EQ(aircraft_params.view_scale, 300.0);
    }
}

TEST_F(ControlMappingTest, KeysLastOnlyUntilTheNextTickReadsTheStick) {
    aircraft_params.joystick_throttle = 0;
    key_command('8');
    key_command('4');
    key_command('a');
    EXPECT_EQ(flight_state.elevator, 0.1);
    EXPECT_EQ(flight_state.aileron, 0.1);
    // The stick rests at its centre, so both surfaces go back to 0; the throttle key lasts because
    // the throttle axis is off.
    poll_controls();
    EXPECT_EQ(flight_state.elevator, 0.0);
    EXPECT_EQ(flight_state.aileron, 0.0);
    EXPECT_EQ(flight_state.throttle, 0.1);

    aircraft_params.joystick_throttle = 1;
    key_command('a');
    EXPECT_EQ(flight_state.throttle, 0.2);
    // z is 60, the closed end, so the axis now takes the throttle back to 0.
    poll_controls();
    EXPECT_EQ(flight_state.throttle, 0.0);

    device.attached = false;
    key_command('8');
    poll_controls();
    EXPECT_EQ(flight_state.elevator, 0.1);
}

TEST_F(ControlMappingTest, TheCheckSwitchesOffAJoystickThatCannotBeRead) {
    struct Case {
        const char* name;
        std::int32_t joystick_enabled;
        bool attached;
        std::int32_t expected;
        int reads;
    };
    // A joystick that is off is left alone even when it could be read: it is neither read nor
    // switched on.
    const Case cases[] = {
        {"readable stays on", 1, true, 1, 1},
        {"unreadable is switched off", 1, false, 0, 1},
        {"off is not read", 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aircraft_params.joystick_enabled = c.joystick_enabled;
        device.attached = c.attached;
        device.reads = 0;
        check_joystick();
        EXPECT_EQ(aircraft_params.joystick_enabled, c.expected);
        EXPECT_EQ(device.reads, c.reads);
    }
}

}  // namespace
}  // namespace avilo
