/*
 * Tests the SDL joystick device from raw axis values up to the aircraft's controls, with virtual
 * devices in place of hardware. A typical test attaches a device, hands over controls, calibrates,
 * sets the axes and polls, then compares flight_state or a text of the whole flight. Calibration
 * comes after the controls, because the scales depend on the travel they give. Other tests cover
 * unplugging, reads from a second thread, gamepads, the shaping of an axis and the choice between
 * two devices. The program state is global and is reset per test, and within a test wherever a
 * case needs a new start.
 */
#include "platform/sdl/joystick_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "controls/control_mapping.h"
#include "controls/joystick.h"
#include "controls/key_commands.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "platform/controls_file.h"
#include "platform/services.h"
#include "test_support/flight_text.h"
#include "test_support/platform_doubles.h"
#include "world/world.h"

namespace avilo::platform {
namespace {

constexpr int x_axis = 0;
constexpr int y_axis = 1;
constexpr int z_axis = 2;

class SdlJoystickTest : public ::testing::Test {
protected:
    // The device is a member, so it exists before this runs and stays the same instance for the
    // whole test, however often sticks come and go.
    void SetUp() override {
        testing::reset_program_state();
        services().joystick = &device;
        device.set_controls(ControlsFile{});
    }

    void TearDown() override {
        // The virtual stick lives in SDL and not in the fixture, so it would stay attached for the
        // next test if it were not removed here.
        detach_virtual_joystick();
        device.set_controls(ControlsFile{});
    }

    // The one device's GUID, as the controls file names it.
    std::string guid() {
        // Only the first device listed is considered, so call this while the device that is meant
        // is the only one or comes first. With nothing attached the result is empty.
        const std::vector<ControllerInfo> devices = device.list_controllers();
        return devices.empty() ? std::string() : devices.front().guid;
    }

    // Controls whose one device section holds these keys, read as the program reads the file.
    ControlsFile controls_with(const std::string& keys) {
        // The section's header is built from guid(), so a device must be attached first. The
        // reader reports a key it refuses as a note and carries on, so a mistyped key would
        // otherwise let a test run on default values.
        const ControlsReading reading = parse_controls_text("[" + guid() + "]\n" + keys);
        EXPECT_EQ(reading.note_count, 0u) << (reading.notes.empty() ? "" : reading.notes.front());
        return reading.controls;
    }

    // Start-up as the tool makes it: the built-in aircraft loaded, then the joystick calibrated.
    static void start_up() {
        load_aircraft("");
        calibrate_joystick();
    }

    // Flies ticks of two steps each and notes the flight after them.
    static void fly(int ticks, std::vector<std::string>& flight) {
        for (int i = 0; i < ticks; ++i) {
            frame_tick(2);
        }
        // One text is added per call and not per tick, so two flights compare equal only if they
        // were flown in the same pieces.
        flight.push_back(testing::flight_text());
    }

    // A virtual stick with three axes and two buttons, as the program expects.
    void attach_stick(int axes = 3) { ASSERT_TRUE(attach_virtual_joystick(axes, 2)) << SDL_GetError(); }

    // Sets the virtual device only; nothing reaches the program before the next read or poll. SDL
    // counts buttons from 0, so button1 is SDL's button 0.
    static void set_stick(std::int16_t x, std::int16_t y, std::int16_t z, bool button1, bool button2) {
        set_virtual_joystick_axis(x_axis, x);
        set_virtual_joystick_axis(y_axis, y);
        set_virtual_joystick_axis(z_axis, z);
        set_virtual_joystick_button(0, button1);
        set_virtual_joystick_button(1, button2);
    }

    SdlJoystick device;
};

// A raw position is SDL's value plus 32768: -32768 becomes 0, 0 becomes 32768 and 32767 becomes
// 65535. The second button alone sets just its own bit.
TEST_F(SdlJoystickTest, ReportsSdlAxesAsRawPositionsAndButtonsAsBits) {
    attach_stick();
    JoystickCaps caps{};
    device.get_caps(caps);
    EXPECT_EQ(caps.x_min, 0u);
    EXPECT_EQ(caps.x_max, 65535u);
    EXPECT_EQ(caps.y_max, 65535u);
    EXPECT_EQ(caps.z_max, 65535u);
    EXPECT_EQ(caps.num_axes, 3u);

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
    // The x and y axes scale to 80 steps and the third to 60. Full right is cut to 79 and gives an
    // aileron of -0.975, while -6553 reads 32, where the elevator is 0.0. The third axis fully
    // back reads 59, one step open, or 1/60. A zoom step multiplies or divides the 300 by 1.1, and
    // both buttons together set 256.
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
    ASSERT_EQ(aircraft_params.joystick_throttle, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zooming works on the previous scale, so it is put back for each case; otherwise the
        // expected values would depend on the order of the cases.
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
    // Both ways of reading report the loss, but the poll leaves the last control values and the
    // enabled flag alone. Switching the joystick off is left to check_joystick(), which is not
    // called here.
    EXPECT_NE(device.get_position(position), 0);
    EXPECT_EQ(avilo::read_joystick(), -1);
    avilo::poll_controls();
    EXPECT_EQ(flight_state.aileron, 1.0);
    EXPECT_EQ(flight_state.elevator, -1.0);
    EXPECT_EQ(flight_state.throttle, 0.5);
    EXPECT_EQ(aircraft_params.joystick_enabled, 1);

    attach_stick();
    set_stick(0, -6553, 32767, false, false);
    // The first read after the return opens the device again, with no calibration call in between.
    // The scales still hold: raw 32768 reads 40, raw 26215 reads 32, and the third axis at its top
    // reads 59 of 60.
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
    // Half of the 60 steps. The value is not flown, because calibration has already switched the
    // joystick throttle off for a device with two axes.
    EXPECT_EQ(joystick_state.joy_z, 30);
}

TEST_F(SdlJoystickTest, NoDeviceFailsEveryReadAndLeavesTheCapabilities) {
    // The seven different numbers show whether get_caps() wrote anything: with no device the
    // structure must come back as it went in.
    JoystickCaps caps{1, 2, 3, 4, 5, 6, 7};
    device.get_caps(caps);
    EXPECT_EQ(caps.num_axes, 7u);
    EXPECT_EQ(caps.x_max, 2u);
    JoystickPosition position{};
    EXPECT_NE(device.get_position(position), 0);
    avilo::check_joystick();
    EXPECT_EQ(aircraft_params.joystick_enabled, 0);
}

// The second instance is made and destroyed at once. Its end must not close SDL's joystick
// support, or the stick, under the instance that is still in use.
TEST_F(SdlJoystickTest, AnotherInstanceComingAndGoingLeavesTheDeviceReadable) {
    attach_stick();
    { SdlJoystick other; }
    set_stick(0, 0, 0, true, false);
    JoystickPosition position{};
    EXPECT_EQ(device.get_position(position), 0);
    EXPECT_EQ(position.buttons, joystick_button1);
}

TEST_F(SdlJoystickTest, ReadsOnTheTimerThreadWhileTheDeviceComesAndGoes) {
    attach_stick();
    std::atomic<bool> done{false};
    std::atomic<int> bad_readings{0};
    // Reads as fast as it can while the main thread removes and adds the stick. A failed read is
    // allowed in the gaps; what counts as bad is a successful read with values that no two-button
    // stick can give.
    std::thread timer_thread([&] {
        JoystickPosition position{};
        while (!done.load()) {
            if (device.get_position(position) == 0 && (position.x > 65535u || position.buttons > 3u)) {
                ++bad_readings;
            }
        }
    });
    // The x value reaches at most 49 * 600 = 29400, so it fits 16 bits. The thread uses locals by
    // reference and must be joined before they go; do not put an ASSERT straight into this body
    // before the join, since leaving with a running std::thread ends the program. The one inside
    // attach_stick() leaves only that helper.
    for (int round = 0; round < 50; ++round) {
        set_stick(static_cast<std::int16_t>(round * 600), 0, 0, round % 2 == 0, false);
        detach_virtual_joystick();
        attach_stick();
    }
    done.store(true);
    timer_thread.join();
    EXPECT_EQ(bad_readings.load(), 0);
    JoystickPosition position{};
    EXPECT_EQ(device.get_position(position), 0);
}

TEST_F(SdlJoystickTest, SdlTakesNoSignalAndQueuesNoEvent) {
    // A null new action makes sigaction() report the present handler without changing it. SDL can
    // install its own handler for SIGINT when it starts, which would take Ctrl+C away from the
    // program.
    struct sigaction action {};
    ASSERT_EQ(sigaction(SIGINT, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL);

    attach_stick();
    JoystickPosition position{};
    // Axes and buttons change from round to round, so SDL would have events to queue if its
    // joystick events were on.
    for (std::int16_t value : {-20000, 0, 20000}) {
        set_stick(value, value, value, value > 0, value < 0);
        ASSERT_EQ(device.get_position(position), 0);
    }
    // With no buffer given, SDL_PeepEvents() counts the waiting events and leaves them where they
    // are.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

// The same stick positions over the same ticks, on an 8-axis transmitter in TAER order over 80 %
// of SDL's travel with its throttle reversed, and on the identity device with the positions
// mapped by hand: the profile makes the transmitter fly exactly as the joystick of old.
TEST_F(SdlJoystickTest, ATransmitterInTaerOrderFliesAsTheIdentityDeviceWithItsSticksMappedByHand) {
    // Each row holds the same movement twice, once per device. An elevator of 8000 within 26214
    // either way reads 52 of 80, as 10000 does on the full travel. An aileron of -13107 is a
    // quarter of the travel and falls just short of 20, so it reads 19, as -17000 does.
    struct Segment {
        int ticks;
        std::int16_t throttle, aileron, elevator;  // the transmitter's channels 0, 1, 2
        std::int16_t x, y, z;                      // the identity device's axes, mapped by hand
        bool zoom_in;
    };
    // Over 52428 units the scale of 80 rounds down to float, so the transmitter's centre reads 39,
    // as -1 does on the full travel; its low throttle end reads 59, as the full travel's top.
    const Segment segments[] = {
        {10, -26214, 0, 0, -1, -1, 32767, false},                // idle, sticks centred
        {35, 26214, 0, 26214, -1, 32767, -32768, false},         // full throttle, full back stick: take-off
        {20, 26214, 0, 8000, -1, 10000, -32768, false},          // half back stick for the climb
        {20, 6553, -13107, 8000, -17000, 10000, -8191, true},    // part throttle, left, zooming in
        {5, 32767, -32768, -32768, -32768, -32768, -32768, false},  // beyond the travel: held at its ends
    };
    // Starts the program up, flies the segments with the given way of moving the sticks, and
    // returns one text per segment. The check that the aircraft became airborne keeps two flights
    // that never left the ground from passing as equal. It uses EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    const auto fly_segments = [&](const std::function<void(const Segment&)>& move) {
        start_up();
        EXPECT_EQ(aircraft_params.joystick_enabled, 1);
        EXPECT_EQ(aircraft_params.joystick_throttle, 1);
        std::vector<std::string> flight;
        bool flew = false;
        for (const Segment& segment : segments) {
            move(segment);
            fly(segment.ticks, flight);
            flew = flew || flight_state.airborne != 0;
        }
        EXPECT_TRUE(flew);
        return flight;
    };

    // Attached before the controls are built, since controls_with() needs the device's GUID for
    // its section.
    ASSERT_TRUE(attach_virtual_joystick(8, 2));
    device.set_controls(controls_with("aileron_axis=1\naileron_min=-26214\naileron_max=26214\n"
                                      "elevator_axis=2\nelevator_min=-26214\nelevator_max=26214\n"
                                      "throttle_axis=0\nthrottle_reverse=yes\nthrottle_min=-26214\n"
                                      "throttle_max=26214\n"));
    const std::vector<std::string> transmitter = fly_segments([](const Segment& s) {
        set_virtual_joystick_axis(0, s.throttle);
        set_virtual_joystick_axis(1, s.aileron);
        set_virtual_joystick_axis(2, s.elevator);
        // The five channels that the profile does not name are moved as well, so reading a wrong
        // axis would show up as a different flight.
        for (int axis = 3; axis < 8; ++axis) {
            set_virtual_joystick_axis(axis, static_cast<std::int16_t>(s.aileron / axis + s.elevator));
        }
        set_virtual_joystick_button(0, s.zoom_in);
    });

    // The second flight must inherit nothing: the program state is reset, the transmitter removed
    // and its section dropped before the three-axis stick is attached and start_up() runs again.
    testing::reset_program_state();
    services().joystick = &device;
    detach_virtual_joystick();
    device.set_controls(ControlsFile{});
    ASSERT_TRUE(attach_virtual_joystick(3, 2));
    const std::vector<std::string> identity = fly_segments([](const Segment& s) {
        set_stick(s.x, s.y, s.z, s.zoom_in, false);
    });
    EXPECT_EQ(transmitter, identity);
}

// A device that arrives after start-up is calibrated when it is first read, by "j" or in a
// tick, and then flies exactly as one that was there from the start. Every flight begins with
// the throttle closed for a tick, which throttle safety asks of a device that comes later.
TEST_F(SdlJoystickTest, ADevicePluggedInAfterStartFliesLikeOnePresentAtStart) {
    struct Case {
        const char* name;
        std::function<void()> arrive;  // from start-up to the first tick
    };
    // The cases differ only in what happens between start-up and the first tick. The first one
    // supplies the reference flight, so the device that is present at the start must stay first in
    // the table.
    const Case cases[] = {
        {"present at start",
         [] {
             ASSERT_TRUE(attach_virtual_joystick(3, 2));
             start_up();
         }},
        {"none at start, plugged in, switched on by j",
         [] {
             start_up();
             EXPECT_EQ(aircraft_params.joystick_enabled, 0);
             EXPECT_EQ(aircraft_params.joystick_throttle, 0);
             ASSERT_TRUE(attach_virtual_joystick(3, 2));
             // The start without a device left the joystick switched off, so the key has to turn
             // it on; the stick is already plugged in by then.
             key_command('j');
             EXPECT_EQ(aircraft_params.joystick_enabled, 1);
         }},
        {"a two-axis device at start, replaced by another before the first tick",
         [] {
             // With two axes the calibration leaves the joystick throttle off. Its being on after
             // the flight shows that the replacement was calibrated anew and did not inherit the
             // old stick's result.
             ASSERT_TRUE(attach_virtual_joystick(VirtualJoystickDesc{2, 2, false, "Old stick"}));
             start_up();
             EXPECT_EQ(aircraft_params.joystick_throttle, 0);
             detach_virtual_joystick();
             ASSERT_TRUE(attach_virtual_joystick(3, 2));
         }},
    };
    std::vector<std::string> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        services().joystick = &device;
        detach_virtual_joystick();
        c.arrive();
        std::vector<std::string> flight;
        // One tick with the third axis at its closed end. Without it a stick that arrived late
        // would have its throttle held, and the take-off below would fail in two of the three
        // cases.
        set_stick(0, 32767, 32767, false, false);
        fly(1, flight);
        set_stick(0, 32767, -32768, false, false);  // full back stick and full throttle: take-off
        fly(40, flight);
        EXPECT_EQ(aircraft_params.joystick_throttle, 1);
        EXPECT_EQ(flight_state.airborne, 1);
        set_stick(-20000, 9830, -10000, true, false);
        fly(30, flight);
        // The first case fills the reference, and the later ones are compared with it text by
        // text.
        if (first.empty()) {
            first = flight;
        } else {
            EXPECT_EQ(flight, first);
        }
    }
}

TEST_F(SdlJoystickTest, TheSameDeviceComingBackKeepsItsCalibrationAndAnotherIsCalibrated) {
    struct Case {
        const char* name;
        VirtualJoystickDesc comes;
        std::int32_t joystick_throttle;  // after "t" switched it off and the device came
    };
    // "t" has switched the joystick throttle off, and calibrating a three-axis device switches it
    // on again. A 0 at the end therefore means that the old calibration was kept, a 1 that a new
    // one was made. A stick with the same name but a fourth axis counts as another device.
    const Case cases[] = {
        {"the same device", {3, 2, false, "Stick"}, 0},
        {"another device", {3, 2, false, "Other stick"}, 1},
        {"the same name with more axes", {4, 2, false, "Stick"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::reset_program_state();
        services().joystick = &device;
        ASSERT_TRUE(attach_virtual_joystick(VirtualJoystickDesc{3, 2, false, "Stick"}));
        start_up();
        key_command('t');
        detach_virtual_joystick();
        // This tick runs with nothing attached, so the program notices that the stick has gone
        // before the next one appears.
        frame_tick(1);
        ASSERT_TRUE(attach_virtual_joystick(c.comes));
        frame_tick(1);
        EXPECT_EQ(aircraft_params.joystick_throttle, c.joystick_throttle);
        detach_virtual_joystick();
    }
}

// A game controller without a section of its own flies through SDL's mapping: the right stick,
// the right trigger as throttle (released closed), the shoulders zoom; the left stick does nothing.
TEST_F(SdlJoystickTest, AGamepadFliesThroughTheGameControllerMapping) {
    struct Case {
        const char* name;
        std::int16_t left_x, left_y, right_x, right_y, right_trigger;
        bool left_shoulder, right_shoulder;
        double aileron, elevator, throttle, view_scale;
    };
    // SDL's standard mapping of a virtual pad: axes leftx, lefty, rightx, righty, lefttrigger,
    // righttrigger; buttons 9 and 10 are the shoulders. A trigger sends SDL's full travel.
    const Case cases[] = {
        {"at rest, trigger released: closed", 0, 0, 0, 0, -32768, false, false, 0.0, -0.2, 0.0, 300.0},
        {"right stick left and forward", 0, 0, -32768, -32768, -32768, false, false, 1.0, 0.8, 0.0, 300.0},
        {"trigger pressed fully: full, right shoulder zooms in", 0, 0, 0, 0, 32767, false, true, 0.0, -0.2, 1.0,
         330.0},
        {"the left stick does nothing, left shoulder zooms out", 32767, 32767, 0, 0, -32768, true, false, 0.0, -0.2,
         0.0, 272.7272727272727},
    };
    ASSERT_TRUE(attach_virtual_joystick(VirtualJoystickDesc{6, 15, true, "Pad"}));
    const std::vector<ControllerInfo> devices = device.list_controllers();
    // Asserted before any element is used, since devices[0] on an empty list would be undefined
    // behaviour.
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_TRUE(devices[0].gamepad);
    EXPECT_EQ(devices[0].axes, 6);
    EXPECT_EQ(devices[0].axis_names[2], "rightx");
    EXPECT_EQ(devices[0].button_names[10], "rightshoulder");
    // The pad's 15 buttons are SDL's first 15 (a to dpright); the others its mapping names it lacks.
    ASSERT_EQ(devices[0].button_present.size(), 21u);
    EXPECT_TRUE(devices[0].button_present[14]);
    EXPECT_FALSE(devices[0].button_present[15]);
    start_up();
    EXPECT_EQ(aircraft_params.joystick_throttle, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order follows SDL's axis numbers. The fifth value is the left trigger, which is left
        // at 0, halfway, to show that it has no effect on the throttle.
        const std::int16_t axes[] = {c.left_x, c.left_y, c.right_x, c.right_y, 0, c.right_trigger};
        for (int a = 0; a < 6; ++a) {
            set_virtual_joystick_axis(a, axes[a]);
        }
        set_virtual_joystick_button(9, c.left_shoulder);
        set_virtual_joystick_button(10, c.right_shoulder);
        aircraft_params.view_scale = 300.0;
        avilo::poll_controls();
        EXPECT_EQ(flight_state.aileron, c.aileron);
        EXPECT_EQ(flight_state.elevator, c.elevator);
        EXPECT_EQ(flight_state.throttle, c.throttle);
        EXPECT_EQ(aircraft_params.view_scale, c.view_scale);
    }
}

TEST_F(SdlJoystickTest, ReverseAndTravelAtTheirEdges) {
    struct Case {
        const char* name;
        const char* keys;
        std::int16_t x_left, x_right;
        double aileron_left, aileron_right;
    };
    // The whole travel reaches only step 79 at its far end, hence -0.975. A travel of one unit has
    // a scale of exactly 80, so its far end reads 80 and gives the full -1.0; the stick values -1
    // and 2 lie just outside and are held at 0 and 1. With no travel the reading is 0, which is
    // full left.
    const Case cases[] = {
        {"identity", "", -32768, 32767, 1.0, -0.9750000000000001},
        {"reversed: full left reads full right", "aileron_reverse=yes\n", -32768, 32767, -0.9750000000000001, 1.0},
        {"min = max: the zero scale reads 0 whatever the stick", "aileron_min=100\naileron_max=100\n", -32768,
         32767, 1.0, 1.0},
        {"reversed, min = max", "aileron_reverse=yes\naileron_min=-32768\naileron_max=-32768\n", -32768, 32767,
         1.0, 1.0},
        {"a travel of one unit", "aileron_min=0\naileron_max=1\n", -1, 2, 1.0, -1.0},
        {"reversed travel at SDL's ends", "aileron_reverse=yes\naileron_min=-32768\naileron_max=32767\n", 32767,
         -32768, 1.0, -0.9750000000000001},
    };
    ASSERT_TRUE(attach_virtual_joystick(3, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scale is derived from the section's travel, so the device is calibrated again after
        // every change of controls and before the stick is read.
        device.set_controls(controls_with(c.keys));
        calibrate_joystick();
        set_stick(c.x_left, 0, 0, false, false);
        avilo::poll_controls();
        EXPECT_EQ(flight_state.aileron, c.aileron_left);
        set_stick(c.x_right, 0, 0, false, false);
        avilo::poll_controls();
        EXPECT_EQ(flight_state.aileron, c.aileron_right);
    }
    // A minimum above the maximum is refused by the reader, with a note: the whole travel.
    const ControlsReading refused = parse_controls_text("[" + guid() + "]\naileron_min=100\naileron_max=-100\n");
    // The profile falls back to the identity as a whole here, because the section holds nothing
    // but the two refused keys.
    EXPECT_EQ(refused.note_count, 1u);
    EXPECT_EQ(refused.controls.devices.at(0).profile, identity_profile);
}

TEST_F(SdlJoystickTest, ACentreReadsTheCentredStickAndTheEndsReadTheirEnds) {
    // A short travel resting off-centre, for each control and either direction.
    struct Case {
        const char* name;
        const char* keys;
        int axis;
        // A pointer to the member of FlightState that the case examines, so one loop can serve all
        // three controls.
        double FlightState::*control;
        bool reverse;
    };
    const Case cases[] = {
        {"aileron", "aileron_min=-20000\naileron_centre=1200\naileron_max=22000\n", x_axis, &FlightState::aileron,
         false},
        {"aileron reversed", "aileron_reverse=yes\naileron_min=-20000\naileron_centre=1200\naileron_max=22000\n",
         x_axis, &FlightState::aileron, true},
        {"elevator", "elevator_min=-31000\nelevator_centre=-900\nelevator_max=25000\n", y_axis,
         &FlightState::elevator, false},
        {"elevator reversed", "elevator_reverse=yes\nelevator_min=-31000\nelevator_centre=-900\nelevator_max=25000\n",
         y_axis, &FlightState::elevator, true},
        {"throttle", "throttle_min=-32768\nthrottle_centre=0\nthrottle_max=32767\n", z_axis, &FlightState::throttle,
         false},
        {"throttle reversed", "throttle_reverse=yes\nthrottle_min=-30000\nthrottle_centre=100\nthrottle_max=30000\n",
         z_axis, &FlightState::throttle, true},
    };
    attach_stick();
    // Puts the other axes and the buttons at rest first, so that the control read back depends on
    // the one axis under test.
    const auto reading = [](int axis, std::int16_t value, double FlightState::*control) {
        set_stick(0, 0, 0, false, false);
        set_virtual_joystick_axis(axis, value);
        avilo::poll_controls();
        return flight_state.*control;
    };
    // Each set of controls chooses the device again, whose throttle then acts once it has been
    // closed: the third axis swept through its whole travel closes it whichever way it runs.
    const auto calibrate_and_close = [] {
        calibrate_joystick();
        for (std::int32_t end : {sdl_axis_min, sdl_axis_max}) {
            set_stick(0, 0, static_cast<std::int16_t>(end), false, false);
            avilo::poll_controls();
        }
    };
    // What a centred stick reads through the program's own mapping, and what each end of the
    // scaled readings gives.
    calibrate_joystick();
    // A reference and not a copy, so the ranges read through it below follow later calibrations.
    const JoystickState& j = joystick_state;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read while the default controls are in force, so it is the program's own value for a
        // stick at SDL's 0: 0.0 for the aileron, but -0.2 for the elevator. The end of the loop
        // restores those controls for the next case.
        const double centred = reading(c.axis, 0, c.control);
        const bool throttle = c.control == &FlightState::throttle;
        const std::int32_t range = throttle ? joy_z_range : (c.axis == x_axis ? j.joy_x_range : j.joy_y_range);
        // Gives the control value for a step of the scaled range, through the mapping that belongs
        // to this axis. The ends expected below thus come from the mapping's own functions and not
        // from fixed numbers.
        const auto mapped = [&](std::int32_t scaled) {
            return throttle ? stick_throttle(scaled) : (c.axis == x_axis ? stick_aileron(scaled) : stick_elevator(scaled));
        };
        const ControlsReading file = parse_controls_text("[" + guid() + "]\n" + std::string(c.keys));
        ASSERT_EQ(file.note_count, 0u);
        // The reference points into the file declared above, which lives until the end of this
        // pass; the profile's own centre and ends are then used as stick positions.
        const AxisSource& source = c.axis == x_axis   ? file.controls.devices.at(0).profile.aileron
                                   : c.axis == y_axis ? file.controls.devices.at(0).profile.elevator
                                                      : file.controls.devices.at(0).profile.throttle;
        device.set_controls(file.controls);
        calibrate_and_close();
        EXPECT_EQ(reading(c.axis, static_cast<std::int16_t>(source.centre), c.control), centred);
        // A reversed axis gives the top of the range at its low end. With a centre set, the ends
        // reach the range fully, so step 80 of the aileron is -1.0 where the plain path stops at
        // 79 and -0.975.
        const double low_end = mapped(c.reverse ? range : 0);
        const double high_end = mapped(c.reverse ? 0 : range);
        EXPECT_EQ(reading(c.axis, static_cast<std::int16_t>(source.min), c.control), low_end);
        EXPECT_EQ(reading(c.axis, static_cast<std::int16_t>(source.max), c.control), high_end);
        // Beyond the travel the stick holds at its ends.
        EXPECT_EQ(reading(c.axis, sdl_axis_min, c.control), low_end);
        EXPECT_EQ(reading(c.axis, sdl_axis_max, c.control), high_end);
        device.set_controls(ControlsFile{});
        calibrate_and_close();
    }
    // Fixes the ends in plain numbers, because the loop compares only with these same functions
    // and would not notice if they changed.
    EXPECT_EQ(stick_aileron(j.joy_x_range), -1.0);
    EXPECT_EQ(stick_throttle(0), 1.0);
    EXPECT_EQ(stick_throttle(joy_z_range), 0.0);
}

TEST_F(SdlJoystickTest, NeutralShapesReadBitForBitAsNone) {
    struct Case {
        const char* name;
        std::string plain, neutral;
    };
    // Neutral values written in several ways, such as 1 and 1.0 or -0 and 0.000. Each must leave
    // the reading untouched, not merely close to it, since the flight texts are compared for
    // equality.
    const std::string shapes = "aileron_expo=0\naileron_rate=1\naileron_trim=-0\naileron_deadband=0.000\n"
                               "elevator_expo=0\nelevator_rate=1.0\nthrottle_trim=0\nthrottle_rate=1\n";
    const std::string centres = "aileron_min=-20000\naileron_centre=1200\naileron_max=22000\n";
    const Case cases[] = {
        {"without a centre", "", shapes},
        {"with a centre", centres, centres + shapes},
    };
    attach_stick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> plain, neutral;
        // Steps of 1021 give 65 positions across the travel. The counter is an int, because the
        // last step goes beyond what 16 bits hold; only values inside the range are cast.
        for (int value = -32768; value <= 32767; value += 1021) {
            const auto v = static_cast<std::int16_t>(value);
            // Both sets of keys are flown at the same position, and the address of the string
            // decides which list takes the result, so the two lists stay in step.
            for (const std::string* keys : {&c.plain, &c.neutral}) {
                device.set_controls(controls_with(*keys));
                calibrate_joystick();
                set_stick(v, v, v, false, false);
                avilo::poll_controls();
                (keys == &c.plain ? plain : neutral).push_back(testing::flight_text());
            }
        }
        EXPECT_EQ(neutral, plain);
    }
}

TEST_F(SdlJoystickTest, ShapesKeepTheEndsAndTheCentreAndReadMonotonic) {
    struct Case {
        const char* name;
        const char* keys;
        double left, centre, right;  // the aileron at the travel's low end, its centre and high end
    };
    // A shaped axis reaches -1.0 at its right end, not the plain -0.975. The trim of 0.25 is
    // subtracted from the aileron throughout: 1.0 becomes 0.75, 0.0 becomes -0.25, and the right
    // end would be -1.25 but is held at -1.0.
    const Case cases[] = {
        {"expo", "aileron_expo=0.6\n", 1.0, 0.0, -1.0},
        {"full expo with a centre", "aileron_centre=1200\naileron_expo=1\n", 1.0, 0.0, -1.0},
        {"a deadband", "aileron_deadband=0.5\naileron_expo=0.3\n", 1.0, 0.0, -1.0},
        {"a rate of one half", "aileron_rate=0.5\n", 0.5, 0.0, -0.5},
        {"a trim moves the whole reading, held at the end it reaches", "aileron_trim=0.25\n", 0.75, -0.25, -1.0},
    };
    attach_stick();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlsFile controls = controls_with(c.keys);
        const AxisSource& source = controls.devices.at(0).profile.aileron;
        // Without a centre of its own the travel's middle is -0.5, between two SDL values, and -1
        // is the one below it. The source's centre may be used only when has_centre() says that
        // there is one.
        const std::int32_t centre = has_centre(source) ? source.centre : -1;
        device.set_controls(controls);
        calibrate_joystick();
        const auto aileron = [](std::int32_t value) {
            set_stick(static_cast<std::int16_t>(value), 0, 0, false, false);
            avilo::poll_controls();
            return flight_state.aileron;
        };
        EXPECT_EQ(aileron(sdl_axis_min), c.left);
        EXPECT_EQ(aileron(centre), c.centre);
        EXPECT_EQ(aileron(sdl_axis_max), c.right);
        // The aileron falls from left to right, so no reading may be above the one before. Equal
        // ones are allowed, because neighbouring positions share a step and a deadband is flat.
        // The loop counter is 32 bits wide so that the last addition of 97 cannot wrap.
        double before = aileron(sdl_axis_min);
        for (std::int32_t value = sdl_axis_min; value <= sdl_axis_max; value += 97) {
            const double now = aileron(value);
            ASSERT_LE(now, before) << value;
            before = now;
        }
    }
}

// A second virtual device, made with SDL itself, beside the one of the functions under test.
class SecondDevice {
public:
    // SDL returns an index, which can shift as devices come and go, so the device is opened at
    // once and known by its handle from then on. A failed attach leaves the handle null, so check
    // attached() before using the device. The text buffer holds 32 hexadecimal digits and the
    // closing zero.
    SecondDevice() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
        desc.naxes = 3;
        desc.nbuttons = 2;
        desc.name = "Second stick";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        handle_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        char text[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(handle_), text, sizeof text);
        guid_ = text;
    }
    // Detaching needs the present index, which may no longer be the one from the constructor, so
    // it is looked up by the instance number. That number is fetched while the handle is still
    // open; the handle is closed last.
    ~SecondDevice() {
        const SDL_JoystickID instance = SDL_JoystickInstanceID(handle_);
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
                SDL_JoystickDetachVirtual(index);
            }
        }
        SDL_JoystickClose(handle_);
    }
    bool attached() const { return handle_ != nullptr; }
    void set_x(std::int16_t value) { SDL_JoystickSetVirtualAxis(handle_, 0, value); }
    const std::string& guid() const { return guid_; }

private:
    SDL_Joystick* handle_;
    std::string guid_;
};

// A device named in the controls comes first, then one that has a section, then device 0. The two
// sticks are held at opposite ends of x, so the reading itself tells which one is in use.
TEST_F(SdlJoystickTest, TheChosenDeviceOrTheFirstWithASectionOrDeviceZero) {
    struct Case {
        const char* name;
        bool second_has_section;
        bool first_chosen;
        std::int32_t joy_x;  // the first device sends SDL's lowest x, the second its highest
    };
    const Case cases[] = {
        {"no section: device 0", false, false, 0},
        {"the second has a section of its own", true, false, 79},
        {"the first chosen in the set-up, the second with a section", true, true, 0},
    };
    ASSERT_TRUE(attach_virtual_joystick(3, 2));
    // Taken while only one device is attached, so it is certain to be the first stick's GUID. The
    // second device is a local of the test and is gone before TearDown() removes the first.
    const std::string first = guid();
    SecondDevice second;
    ASSERT_TRUE(second.attached());
    set_stick(-32768, 0, 0, false, false);
    second.set_x(32767);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsFile controls;
        if (c.second_has_section) {
            controls.devices.push_back(ControllerSection{second.guid(), "", identity_profile});
        }
        if (c.first_chosen) {
            controls.device = first;
        }
        device.set_controls(controls);
        calibrate_joystick();
        ASSERT_EQ(avilo::read_joystick(), 0);
        EXPECT_EQ(joystick_state.joy_x, c.joy_x);
        // Checks the choice a second way: the instance that is reported as in use must give the
        // raw x value of the stick that the program has just read.
        const std::int32_t in_use = device.controller_in_use();
        ControllerInputs inputs;
        ASSERT_TRUE(device.read_controller(in_use, inputs));
        EXPECT_EQ(inputs.axes[0], c.joy_x == 0 ? -32768 : 32767);
    }
    // Both are listed, and either can be read while the other is in use.
    const std::vector<ControllerInfo> devices = device.list_controllers();
    // Asserted because devices[1] is used next. The loop below matches devices by GUID and so does
    // not depend on the order in which they are listed.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[1].name, "Second stick");
    EXPECT_EQ(devices[1].axes, 3);
    EXPECT_EQ(devices[1].buttons, 2);
    for (const ControllerInfo& listed : devices) {
        ControllerInputs inputs;
        ASSERT_TRUE(device.read_controller(listed.instance, inputs));
        EXPECT_EQ(inputs.axes[0], listed.guid == second.guid() ? 32767 : -32768);
    }
    // No attached device has a negative instance number, so the read must report failure.
    ControllerInputs none;
    EXPECT_FALSE(device.read_controller(-5, none));
}

}  // namespace
}  // namespace avilo::platform
