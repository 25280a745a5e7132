/*
 * Checks how a device's ranges become scales and how raw positions become readings.
 * calibrate_joystick takes the capabilities, stores a float scale for each axis and sets the
 * throttle flag; read_joystick then turns a position into three readings and two button flags,
 * returning 0, or -1 on failure. Both work on joystick_state, where calibrated_device tells which
 * device the scales belong to. The fixture does not calibrate, so each test chooses when that
 * happens.
 */
#include "controls/joystick.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo {
namespace {

using platform::JoystickCaps;
using platform::JoystickPosition;

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        platform::services().joystick = &device;
    }

    testing::ScriptedJoystick device;
};

TEST_F(JoystickTest, ScalesAreRoundedToFloatWhenStored) {
    calibrate_joystick();
    // 80 / 65535 and 60 / 65535 both round down as floats, so 65535 times the x scale is just
    // under 80.
    EXPECT_EQ(static_cast<double>(joystick_state.joy_scale_x), 0.0012207217514514923);
    EXPECT_EQ(static_cast<double>(joystick_state.joy_scale_y), 0.0012207217514514923);
    EXPECT_EQ(static_cast<double>(joystick_state.joy_scale_z), 0.0009155413135886192);
}

TEST_F(JoystickTest, ReadingsScaleEachAxisFromItsOwnMinimum) {
    struct Case {
        const char* name;
        JoystickCaps caps;
        JoystickPosition raw;
        std::int32_t x, y, z;
    };
    // A reading is the distance from the minimum times the scale, cut to a whole number: 32767
    // gives 39.9994 and so 39, 32768 gives 40.0006 and so 40. The top of the full scale falls just
    // short of 80 and reads 79, but 80 / 255 rounds up as a float, so the byte scale reaches 80.
    // With a minimum of 100, a raw 228 is 128 steps, or 40.16.
    const Case cases[] = {
        {"full scale, bottom", {0, 65535, 0, 65535, 0, 65535, 3}, {0, 0, 0, 0}, 0, 0, 0},
        {"full scale, just below the middle", {0, 65535, 0, 65535, 0, 65535, 3}, {32767, 32767, 32767, 0}, 39, 39, 29},
        {"full scale, middle", {0, 65535, 0, 65535, 0, 65535, 3}, {32768, 32768, 32768, 0}, 40, 40, 30},
        {"full scale, top stays one short", {0, 65535, 0, 65535, 0, 65535, 3}, {65535, 65535, 65535, 0}, 79, 79, 59},
        {"byte scale, middle", {0, 255, 0, 255, 0, 255, 3}, {128, 128, 128, 0}, 40, 40, 30},
        {"byte scale, top", {0, 255, 0, 255, 0, 255, 3}, {255, 255, 255, 0}, 80, 80, 60},
        {"own minimums", {100, 355, 200, 455, 300, 555, 3}, {228, 455, 300, 0}, 40, 80, 0},
        {"maximum equal to minimum", {500, 500, 0, 0, 7, 7, 3}, {500, 9000, 4000000000u, 0}, 0, 0, 0},
        {"maximum below minimum", {600, 500, 600, 500, 600, 500, 3}, {550, 0, 65535, 0}, 0, 0, 0},
        {"below the minimum held at it", {1000, 1255, 1000, 1255, 1000, 1255, 3}, {10, 999, 0, 0}, 0, 0, 0},
        {"above the maximum held at it", {0, 255, 0, 255, 0, 255, 3}, {70000, 4294967295u, 256, 0}, 80, 80, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.caps = c.caps;
        // Raw values outside the range are held at its ends before scaling; 10 under a minimum of
        // 1000 could otherwise wrap to a huge unsigned distance.
        device.position = c.raw;
        // Needed for each case: read_joystick calibrates by itself only when the device number
        // changes, and here it does not.
        calibrate_joystick();
        ASSERT_EQ(read_joystick(), 0);
        EXPECT_EQ(joystick_state.joy_x, c.x);
        EXPECT_EQ(joystick_state.joy_y, c.y);
        EXPECT_EQ(joystick_state.joy_z, c.z);
    }
}

TEST_F(JoystickTest, AnAxisWithoutRangeGetsScaleZero) {
    // A span of 0 gets a scale of 0 instead of a division, which pins that axis at 0; y shows that
    // an axis with a range is unaffected.
    device.caps = JoystickCaps{0, 0, 0, 65535, 9, 9, 3};
    calibrate_joystick();
    EXPECT_EQ(joystick_state.joy_scale_x, 0.0f);
    EXPECT_EQ(static_cast<double>(joystick_state.joy_scale_y), 0.0012207217514514923);
    EXPECT_EQ(joystick_state.joy_scale_z, 0.0f);
}

TEST_F(JoystickTest, ButtonsAreReportedAsReleasedFlags) {
    struct Case {
        const char* name;
        std::uint32_t buttons;
        std::int32_t button1_up, button2_up;
    };
    // 0xFFFFFFFC sets each bit except the lowest two, and both flags still say released.
    const Case cases[] = {
        {"none held", 0, 1, 1},
        {"button 1 held", platform::joystick_button1, 0, 1},
        {"button 2 held", platform::joystick_button2, 1, 0},
        {"both held", platform::joystick_button1 | platform::joystick_button2, 0, 0},
        {"other buttons not looked at", 0xFFFFFFFCu, 1, 1},
    };
    calibrate_joystick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.position.buttons = c.buttons;
        ASSERT_EQ(read_joystick(), 0);
        EXPECT_EQ(joystick_state.joy_button1_up, c.button1_up);
        EXPECT_EQ(joystick_state.joy_button2_up, c.button2_up);
    }
}

TEST_F(JoystickTest, CalibrationSwitchesTheThrottleAxisByTheNumberOfAxes) {
    struct Case {
        const char* name;
        bool attached;
        std::uint32_t num_axes;
        std::int32_t plane_file_flag;
        std::int32_t expected;
    };
    // Calibration writes 1 for three axes or more and 0 for fewer, whatever the plane file said. A
    // detached device hands over no capabilities, so its 3 axes count as none.
    const Case cases[] = {
        {"two axes override the plane file", true, 2, 1, 0},
        {"three axes override the plane file", true, 3, 0, 1},
        {"four axes", true, 4, 0, 1},
        {"no joystick leaves the capabilities zero", false, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        platform::services().joystick = &device;
        device.attached = c.attached;
        device.caps.num_axes = c.num_axes;
        aircraft_params.joystick_throttle = c.plane_file_flag;
        calibrate_joystick();
        EXPECT_EQ(aircraft_params.joystick_throttle, c.expected);
    }
}

TEST_F(JoystickTest, AFailedReadLeavesEveryReadingAsItWas) {
    calibrate_joystick();
    // Each of these five values differs from what the position below would give, so a write made
    // before the failure is noticed would show.
    joystick_state.joy_x = 11;
    joystick_state.joy_y = -12;
    joystick_state.joy_z = 13;
    joystick_state.joy_button1_up = 1;
    joystick_state.joy_button2_up = 0;
    device.attached = false;
    device.position = JoystickPosition{0, 0, 0, platform::joystick_button1};
    EXPECT_EQ(read_joystick(), -1);
    EXPECT_EQ(joystick_state.joy_x, 11);
    EXPECT_EQ(joystick_state.joy_y, -12);
    EXPECT_EQ(joystick_state.joy_z, 13);
    EXPECT_EQ(joystick_state.joy_button1_up, 1);
    EXPECT_EQ(joystick_state.joy_button2_up, 0);
}

// Start-up calibrates the device that is there, or none. Once it has, a read of another device
// (one plugged in later, or read with another profile) is calibrated first, as start-up does,
// throttle flag included; a device the calibration belongs to, or one the backend does not tell
// apart (number 0), is only read.
TEST_F(JoystickTest, AnotherDeviceIsCalibratedWhenFirstReadAfterStartUp) {
    struct Case {
        const char* name;
        bool attached_at_start;
        platform::JoystickDeviceId at_start, read_later;
        bool calibrated_before;  // start-up calibration ran before the reads
        std::uint32_t later_axes;
        std::int32_t joy_x, joystick_throttle;
    };
    // Calibrating with no device leaves scales of 0 and number 0; device 1 then differs, is
    // calibrated, and 32768 reads 40. The same device keeps its flag of 1 although it now reports
    // two axes, because it is not calibrated again. Number 0 both times is no change, so the zero
    // scales stay and x reads 0.
    const Case cases[] = {
        {"none at start, then one", false, 0, 1, true, 3, 40, 1},
        {"another device", true, 1, 2, true, 2, 40, 0},
        {"the same device again keeps its calibration", true, 1, 1, true, 2, 40, 1},
        {"a backend that does not tell devices apart", false, 0, 0, true, 3, 0, 0},
        {"before start-up calibration only read", false, 0, 1, false, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        platform::services().joystick = &device;
        device.caps = JoystickCaps{0, 65535, 0, 65535, 0, 65535, 3, c.at_start};
        device.attached = c.attached_at_start;
        if (c.calibrated_before) {
            calibrate_joystick();
        }
        device.attached = true;
        device.caps = JoystickCaps{0, 65535, 0, 65535, 0, 65535, c.later_axes, c.read_later};
        device.position = JoystickPosition{32768, 32768, 32768, 0, c.read_later};
        ASSERT_EQ(read_joystick(), 0);
        EXPECT_EQ(joystick_state.joy_x, c.joy_x);
        EXPECT_EQ(aircraft_params.joystick_throttle, c.joystick_throttle);
        // A calibration made by the read records the new number, so a further read of that device
        // does not repeat it.
        EXPECT_EQ(joystick_state.calibrated_device, c.calibrated_before ? c.read_later : 0u);
    }
}

TEST_F(JoystickTest, NoInstalledJoystickFailsEveryRead) {
    // With a null pointer, calibration must still return, and a read reports failure instead of
    // going through it.
    platform::services().joystick = nullptr;
    calibrate_joystick();
    EXPECT_EQ(read_joystick(), -1);
}

}  // namespace
}  // namespace avilo
