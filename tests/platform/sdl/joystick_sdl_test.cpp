/*
 * Drives SdlJoystick with one virtual SDL stick and follows its values from raw positions, through
 * calibration and scaling, to the flight controls. The device is installed in services(), so the
 * joystick layer's free functions and the direct calls read the same object. Other tests cover a
 * stick that is missing, short of an axis, or unplugged and plugged in again, also while a second
 * thread is reading. The last one checks that SDL leaves the process's SIGINT handling and the
 * event queue alone.
 */
#include "platform/sdl/joystick_sdl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <thread>

#include "sim/aircraft_params.h"
#include "controls/control_mapping.h"
#include "controls/joystick.h"
#include "platform/services.h"
#include "sim/flight_state.h"
#include "test_support/platform_doubles.h"

namespace avilo::platform {
namespace {

constexpr int x_axis = 0;
constexpr int y_axis = 1;
constexpr int z_axis = 2;

class SdlJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        services().joystick = &device;
    }

    // Also runs after the test that attaches nothing, so the call has to accept that there is no
    // stick.
    void TearDown() override { detach_virtual_joystick(); }

    // A virtual stick with three axes and two buttons, as the program expects.
    void attach_stick(int axes = 3) { ASSERT_TRUE(attach_virtual_joystick(axes, 2)) << SDL_GetError(); }

    // Writes all five inputs, so nothing carries over from an earlier call. SDL counts buttons
    // from 0, so its button 0 is button1 here.
    void set_stick(std::int16_t x, std::int16_t y, std::int16_t z, bool button1, bool button2) {
        set_virtual_joystick_axis(x_axis, x);
        set_virtual_joystick_axis(y_axis, y);
        set_virtual_joystick_axis(z_axis, z);
        set_virtual_joystick_button(0, button1);
        set_virtual_joystick_button(1, button2);
    }

    SdlJoystick device;
};

TEST_F(SdlJoystickTest, ReportsSdlAxesAsRawPositionsAndButtonsAsBits) {
    attach_stick();
    JoystickCaps caps{};
    device.get_caps(caps);
    EXPECT_EQ(caps.x_min, 0u);
    EXPECT_EQ(caps.x_max, 65535u);
    EXPECT_EQ(caps.y_max, 65535u);
    EXPECT_EQ(caps.z_max, 65535u);
    EXPECT_EQ(caps.num_axes, 3u);

    // Raw positions are the SDL values moved up by 32768: -32768 becomes 0, 0 becomes 32768 and
    // 32767 becomes 65535.
    set_stick(-32768, 0, 32767, false, true);
    JoystickPosition position{};
    ASSERT_EQ(device.get_position(position), 0);
    EXPECT_EQ(position.x, 0u);
    EXPECT_EQ(position.y, 32768u);
    EXPECT_EQ(position.z, 65535u);
    EXPECT_EQ(position.buttons, joystick_button2);
}

TEST_F(SdlJoystickTest, TheStickFliesTheAircraftThroughTheWholePath) {
    struct Case {
        const char* name;
        std::int16_t x, y, z;
        bool button1, button2;
        double aileron, elevator, throttle, view_scale;
    };
    // The scaled centres are 40, 32 and 30. Full right scales to 79, one step short of the far
    // end, so the aileron is (40 - 79) / 40 = -0.975 while full left gives 1.0. Full forward gives
    // 32 / 40 = 0.8. The third axis fully back scales to 59, a throttle of (60 - 59) / 60. The y
    // centre of 32 is why the centred rows use -6553 and not 0.
    const Case cases[] = {
        {"left, back, third axis centred, zoom in", -32768, 32767, 0, true, false, 1.0, -1.0, 0.5, 330.0},
        {"stick centred, third axis back, zoom out", 0, -6553, 32767, false, true, 0.0, 0.0, 0.016666666666666666,
         272.7272727272727},
        {"right, forward, third axis forward, zoom reset", 32767, -32768, -32768, true, true, -0.9750000000000001, 0.8,
         1.0, 256.0},
        {"no button", 0, -6553, 0, false, false, 0.0, 0.0, 0.5, 300.0},
    };
    attach_stick();
    calibrate_joystick();
    // The third axis moves the throttle only with this set, so the throttle column depends on it.
    ASSERT_EQ(aircraft_params.joystick_throttle, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zoom works on the current scale, 300 * 1.1 = 330 and 300 / 1.1 = 272.73, so each case
        // must start from 300 again.
        aircraft_params.view_scale = 300.0;
        set_stick(c.x, c.y, c.z, c.button1, c.button2);
        avilo::poll_controls();
        EXPECT_EQ(flight_state.aileron, c.aileron);
        EXPECT_EQ(flight_state.elevator, c.elevator);
        EXPECT_EQ(flight_state.throttle, c.throttle);
        EXPECT_EQ(aircraft_params.view_scale, c.view_scale);
    }
}

TEST_F(SdlJoystickTest, ADeviceThatGoesAndComesBackIsReopened) {
    attach_stick();
    calibrate_joystick();
    set_stick(-32768, 32767, 0, false, false);
    avilo::poll_controls();
    ASSERT_EQ(flight_state.aileron, 1.0);

    detach_virtual_joystick();
    JoystickPosition position{};
    EXPECT_NE(device.get_position(position), 0);
    EXPECT_EQ(avilo::read_joystick(), -1);
    // With the read failing, the poll keeps the last controls and leaves the joystick enabled, so
    // the aircraft does not jump when the stick drops out.
    avilo::poll_controls();
    EXPECT_EQ(flight_state.aileron, 1.0);
    EXPECT_EQ(flight_state.elevator, -1.0);
    EXPECT_EQ(flight_state.throttle, 0.5);
    EXPECT_EQ(aircraft_params.joystick_enabled, 1);

    attach_stick();
    set_stick(0, -6553, 32767, false, false);
    // There is no new calibration here: the returning stick is read with the one made before it
    // went.
    EXPECT_EQ(avilo::read_joystick(), 0);
    EXPECT_EQ(joystick_state.joy_x, 40);
    EXPECT_EQ(joystick_state.joy_y, 32);
    EXPECT_EQ(joystick_state.joy_z, 59);
}

TEST_F(SdlJoystickTest, AMissingThirdAxisReadsItsCentre) {
    attach_stick(2);
    calibrate_joystick();
    EXPECT_EQ(aircraft_params.joystick_throttle, 0);
    EXPECT_EQ(avilo::read_joystick(), 0);
    // 30 is the middle of the 60 steps of z, the same value a centred third axis gives.
    EXPECT_EQ(joystick_state.joy_z, 30);
}

TEST_F(SdlJoystickTest, NoDeviceFailsEveryReadAndLeavesTheCapabilities) {
    // Seven different values, so that a field overwritten by the failed call would show.
    JoystickCaps caps{1, 2, 3, 4, 5, 6, 7};
    device.get_caps(caps);
    EXPECT_EQ(caps.num_axes, 7u);
    EXPECT_EQ(caps.x_max, 2u);
    JoystickPosition position{};
    EXPECT_NE(device.get_position(position), 0);
    avilo::check_joystick();
    EXPECT_EQ(aircraft_params.joystick_enabled, 0);
}

TEST_F(SdlJoystickTest, AnotherInstanceComingAndGoingLeavesTheDeviceReadable) {
    attach_stick();
    { SdlJoystick other; }
    // By now the other instance has been destroyed; its cleanup must not close SDL's joystick
    // support under the first.
    set_stick(0, 0, 0, true, false);
    JoystickPosition position{};
    EXPECT_EQ(device.get_position(position), 0);
    EXPECT_EQ(position.buttons, joystick_button1);
}

TEST_F(SdlJoystickTest, ReadsOnTheTimerThreadWhileTheDeviceComesAndGoes) {
    attach_stick();
    std::atomic<bool> done{false};
    std::atomic<int> bad_readings{0};
    std::thread timer_thread([&] {
        JoystickPosition position{};
        while (!done.load()) {
            // A failed read is normal while the stick is away, so only successful ones are judged:
            // 16-bit positions, and 3 for both button bits together.
            if (device.get_position(position) == 0 && (position.x > 65535u || position.buttons > 3u)) {
                ++bad_readings;
            }
        }
    });
    // x reaches 49 * 600 = 29400, inside 16 bits. Each round ends with a stick attached, which the
    // last read below needs.
    for (int round = 0; round < 50; ++round) {
        set_stick(static_cast<std::int16_t>(round * 600), 0, 0, round % 2 == 0, false);
        detach_virtual_joystick();
        attach_stick();
    }
    done.store(true);
    // The thread uses locals of this test by reference, so it must end before they do.
    timer_thread.join();
    EXPECT_EQ(bad_readings.load(), 0);
    JoystickPosition position{};
    EXPECT_EQ(device.get_position(position), 0);
}

TEST_F(SdlJoystickTest, SdlTakesNoSignalAndQueuesNoEvent) {
    struct sigaction action {};
    // A null new action only queries the handler and changes nothing.
    ASSERT_EQ(sigaction(SIGINT, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL);

    attach_stick();
    JoystickPosition position{};
    for (std::int16_t value : {-20000, 0, 20000}) {
        set_stick(value, value, value, value > 0, value < 0);
        ASSERT_EQ(device.get_position(position), 0);
    }
    // With a null buffer the peek counts the waiting events and removes none.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

}  // namespace
}  // namespace avilo::platform
