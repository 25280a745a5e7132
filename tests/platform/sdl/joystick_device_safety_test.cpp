/*
 * Drives the SDL joystick device with virtual sticks and pads and checks when an open throttle
 * reaches the flight model and when it is held closed. A test plugs a device in, moves its axes,
 * and calls poll(), which runs the program's own control poll and returns the resulting throttle
 * with the device's status facts. A hold changes only in a poll, so a test that wants it released
 * must close the throttle, poll, and then open it. Later tests unplug the device in flight to see
 * which values the failsafe supplies. The last test needs no device and checks the scaling
 * arithmetic alone.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/control_mapping.h"
#include "controls/joystick.h"
#include "platform/controls_file.h"
#include "platform/sdl/joystick_device.h"
#include "platform/services.h"
#include "test_support/platform_doubles.h"
#include "virtual_devices.h"
#include "world/world.h"

namespace avilo::platform {
namespace {

constexpr std::int16_t throttle_full = -32768;    // SDL's value of a full throttle on the third axis
constexpr std::int16_t throttle_closed = 32767;   // and of a closed one
constexpr VirtualJoystickDesc plain_stick{3, 2, false, "Safety stick"};
constexpr VirtualJoystickDesc other_stick{3, 2, false, "Other safety stick"};
constexpr VirtualJoystickDesc gamepad{6, 15, true, "Safety pad"};
constexpr int gamepad_right_trigger = 5;

// Throttle safety and the failsafe, seen as the model gets them, the status bar's facts and the
// position that a recording keeps.
class SdlSafetyTest : public ::testing::Test {
protected:
    // Tests that loop over cases and need an untouched start call fresh_start() again themselves,
    // since gtest runs SetUp() once per test and not once per case.
    void SetUp() override { fresh_start(); }

    // The program's start: no device chosen yet, once the last instance has gone.
    void fresh_start() {
        // The order matters: the virtual devices go first, then the old instance, and only then is
        // a new one made. The services pointer is set last, because after reset() it would refer
        // to an instance that no longer exists.
        plugged.detach_all();
        joystick.reset();
        testing::reset_program_state();
        joystick.emplace();
        services().joystick = &*joystick;
    }

    // The reference is good only until the next fresh_start(), which destroys the instance behind
    // it, so fetch it anew and do not keep it across cases.
    SdlJoystick& device() { return *joystick; }

    // The returned handle names this one virtual device in later axis writes and in detach(). A
    // device that is plugged in again gets its handle from the new attach call, which is why the
    // tests assign it afresh.
    int attach(const VirtualJoystickDesc& desc) { return plugged.attach(desc); }
    void detach(int handle) { plugged.detach(handle); }

    // Controls with a section of the device's own, with this profile.
    ControlsFile section_for(const ControllerProfile& profile) {
        // The section is keyed by the GUID of the first device listed, so the device must be
        // attached before this is called. EXPECT_FALSE records a failure but does not stop, hence
        // the second check for an empty list before front() is used.
        ControlsFile controls;
        const std::vector<ControllerInfo> devices = device().list_controllers();
        EXPECT_FALSE(devices.empty());
        controls.devices.push_back(ControllerSection{devices.empty() ? "" : devices.front().guid, "", profile});
        return controls;
    }

    // What the model gets, after the tick's poll, and the status bar's facts beside it.
    struct Seen {
        double throttle;
        ControllerStatus status;
    };
    // The status is fetched after the poll, so both halves of the result describe the same
    // reading. The throttle comes from flight_state, past the whole mapping, and not from the
    // device's raw position.
    Seen poll() {
        avilo::poll_controls();
        return Seen{flight_state.throttle, device().controller_status()};
    }

    // Members are destroyed in reverse order of declaration, so the virtual devices go before the
    // joystick instance, in the same order as in fresh_start(). Keep the two declarations in this
    // order.
    std::optional<SdlJoystick> joystick;
    VirtualDevices plugged;
};

// What the closed throttle stick reads through the program's mapping with the whole travel:
// the scale's rounding leaves it one step open.
const double closed_reading = stick_throttle(joy_z_range - 1);

// Each case brings a device into use in its own way, then runs the same four polls: full, half,
// closed and full again. The expected closed value differs by path: a throttle without a centre
// reads one step of joy_z_range open, while one with a centre reaches exactly 0.0.
TEST_F(SdlSafetyTest, AThrottleOpenWhenTheDeviceComesIntoUseActsOnlyOnceClosed) {
    ControllerProfile with_set_up = identity_profile;
    with_set_up.zoom_out_button = no_button;  // a profile of its own, as a set-up dialog writes
    struct Case {
        const char* name;
        // From no device to the device in use, its throttle open; returns the device's handle.
        std::function<int()> arrive;
        // True where the open throttle must not act until it has been closed. It is also the
        // opposite of the expected warning about a missing set-up.
        bool held;
        double closed;  // what the closed stick reads
    };
    // The lambdas capture by reference and run only inside the loop below, after fresh_start(), so
    // they act on the new instance and not on the one that existed when this table was built.
    const Case cases[] = {
        {"a plain joystick at start: flies as always", [&] { return attach(plain_stick); }, false, closed_reading},
        {"a section of its own at start",
         [&] {
             const int handle = attach(plain_stick);
             device().set_controls(section_for(with_set_up));
             return handle;
         },
         true, closed_reading},
        {"a plain joystick plugged in after start",
         [&] {
             // Calibrating with nothing attached marks the start as past. The stick that follows
             // therefore counts as a late arrival and is held, although the same stick attached
             // before the first calibration is not.
             calibrate_joystick();
             return attach(plain_stick);
         },
         true, closed_reading},
        {"a plain joystick taking the place of another",
         [&] {
             const int first = attach(other_stick);
             calibrate_joystick();
             detach(first);
             return attach(plain_stick);
         },
         true, closed_reading},
        {"a plain joystick at start, unplugged and plugged in again: flies as always",
         [&] {
             int handle = attach(plain_stick);
             calibrate_joystick();
             // The successful read and the failing one make the program see the device present and
             // then gone. The same plain stick then returns without a hold, unlike one that was
             // absent at the start.
             EXPECT_EQ(avilo::read_joystick(), 0);
             detach(handle);
             EXPECT_EQ(avilo::read_joystick(), -1);
             handle = attach(plain_stick);
             return handle;
         },
         false, closed_reading},
        {"a section of its own, unplugged and plugged in again",
         [&] {
             int handle = attach(plain_stick);
             device().set_controls(section_for(with_set_up));
             calibrate_joystick();
             // The throttle is closed and read here, which lets go of the first hold. The case
             // still expects a hold after the stick returns, so a release does not outlast the
             // unplugging.
             set_virtual_device_axis(handle, 2, throttle_closed);
             EXPECT_EQ(avilo::read_joystick(), 0);
             detach(handle);
             EXPECT_EQ(avilo::read_joystick(), -1);
             handle = attach(plain_stick);
             return handle;
         },
         true, closed_reading},
        {"a plain joystick whose throttle new controls give a centre",
         [&] {
             const int handle = attach(plain_stick);
             calibrate_joystick();
             // The stick is already calibrated and in use as a plain joystick when this profile
             // arrives. The centre changes how its throttle is read, and that alone is enough to
             // bring the hold on.
             ControllerProfile centred = identity_profile;
             centred.throttle.centre = 0;
             device().set_controls(section_for(centred));
             return handle;
         },
         true, 0.0},
        {"a joystick of another set-up chosen by new controls",
         [&] {
             attach(other_stick);
             const int handle = attach(plain_stick);
             calibrate_joystick();
             ControlsFile controls;
             // Devices are listed in the order they were attached here, so index 1 is the second
             // stick. Until these controls name it, the program uses the first one.
             controls.device = device().list_controllers().at(1).guid;
             device().set_controls(controls);
             return handle;
         },
         true, closed_reading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_start();

        // The stick arrives with its axes untouched and is opened only afterwards, before the
        // first poll() of the case. The joystick is then switched on by hand, because a start
        // without a device leaves it off and the stick's values would not be flown.
        const int stick = c.arrive();
        set_virtual_device_axis(stick, 2, throttle_full);
        calibrate_joystick();
        aircraft_params.joystick_enabled = 1;
        ASSERT_EQ(aircraft_params.joystick_throttle, 1);

        const Seen open = poll();
        EXPECT_EQ(open.throttle, c.held ? c.closed : 1.0);
        EXPECT_EQ(open.status.throttle_held, c.held);
        // The percentage follows the real stick even while the model gets a closed throttle, so
        // the status bar can show that the lever is open.
        EXPECT_EQ(open.status.throttle_percent, 100);
        // Only a device that is never held warns that it has no set-up.
        EXPECT_EQ(open.status.open_without_set_up, !c.held);
        // The hold is applied to the position itself: a held throttle gives z_max, the closed end,
        // where the stick really sits at raw 0. A recording of positions thus keeps what the model
        // was given.
        JoystickPosition position{};
        ASSERT_EQ(device().get_position(position), 0);
        EXPECT_EQ(position.z, c.held ? joystick_state.joystick_caps.z_max : 0u);

        // SDL's 0 is raw 32768, half the travel. That is not closed, so a held throttle stays held
        // here, while one that acts reads 0.5.
        set_virtual_device_axis(stick, 2, 0);
        const Seen half = poll();
        EXPECT_EQ(half.throttle, c.held ? c.closed : 0.5);
        EXPECT_EQ(half.status.throttle_percent, 50);

        set_virtual_device_axis(stick, 2, throttle_closed);
        const Seen closed = poll();
        // The hold ends in the very poll that sees the closed stick. The throttle keeps the value
        // it had while held, so letting go causes no jump.
        EXPECT_EQ(closed.throttle, c.closed);
        EXPECT_FALSE(closed.status.throttle_held);
        EXPECT_FALSE(closed.status.open_without_set_up);

        set_virtual_device_axis(stick, 2, throttle_full);
        const Seen again = poll();
        EXPECT_EQ(again.throttle, 1.0);
        EXPECT_FALSE(again.status.throttle_held);
        EXPECT_FALSE(again.status.open_without_set_up);
    }
}

// A trim from the keys in flight goes through new controls for the device in use: its open
// throttle must go on acting, and a device that the trim gives a section of its own is held from
// the next restart on.
TEST_F(SdlSafetyTest, NewControlsThatKeepTheThrottleAsItWasLeaveAnOpenThrottleActing) {
    struct Case {
        const char* name;
        bool set_up_at_start;
    };
    // The first case starts held and needs the closing poll to be released. The plain stick is not
    // held, but it goes through the same steps so that both enter the trim with an open throttle
    // that acts.
    for (const Case c : {Case{"a device with a set-up", true}, Case{"a plain joystick", false}}) {
        SCOPED_TRACE(c.name);
        fresh_start();
        const int stick = attach(plain_stick);
        if (c.set_up_at_start) {
            device().set_controls(section_for(identity_profile));
        }
        calibrate_joystick();
        aircraft_params.joystick_enabled = 1;
        set_virtual_device_axis(stick, 2, throttle_closed);
        poll();
        set_virtual_device_axis(stick, 2, throttle_full);
        ASSERT_EQ(poll().throttle, 1.0);

        ControllerProfile trimmed = identity_profile;
        trimmed.aileron.trim = 30;
        // These controls differ from the ones before only in the aileron's trim, or in having a
        // section at all. The throttle is read as before, so no new hold may begin in mid-flight.
        device().set_controls(section_for(trimmed));
        const Seen trimmed_flight = poll();
        EXPECT_EQ(trimmed_flight.throttle, 1.0);
        EXPECT_FALSE(trimmed_flight.status.throttle_held);
        EXPECT_FALSE(trimmed_flight.status.open_without_set_up);

        // Arming looks at the device as it is now. The former plain joystick has had a section of
        // its own since the trim, so both cases are held here.
        device().arm_throttle_safety();
        const Seen restarted = poll();
        EXPECT_EQ(restarted.throttle, closed_reading);
        EXPECT_TRUE(restarted.status.throttle_held);
        detach(stick);
    }
}

TEST_F(SdlSafetyTest, ClosedIsWithinFivePercentOfTheClosedEnd) {
    // The whole travel is 65535 raw units; 5 % of it is 3276.75, so the raw position 62259,
    // SDL's 29491, is the first closed one; either reads 5 % open, rounded.
    struct Case {
        std::int16_t throttle;
        bool releases;
        std::int32_t percent;
    };
    // SDL's 29490 is raw 62258, which leaves 3277 of 65535 units open, just over 5 %. One unit
    // further leaves 3276, just under. The rounded percentage is 5 for both, so it cannot tell
    // whether the hold has let go.
    const Case cases[] = {
        {29490, false, 5},
        {29491, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throttle);
        const int stick = attach(plain_stick);
        device().set_controls(section_for(identity_profile));
        calibrate_joystick();
        set_virtual_device_axis(stick, 2, c.throttle);
        const Seen near = poll();
        EXPECT_EQ(near.status.throttle_held, !c.releases);
        EXPECT_EQ(near.status.throttle_percent, c.percent);
        set_virtual_device_axis(stick, 2, throttle_full);
        // Opening the stick again shows which side of the limit the previous poll was on: a
        // released throttle goes to 1.0, a held one stays at the closed reading.
        EXPECT_EQ(poll().throttle, c.releases ? 1.0 : closed_reading);
        detach(stick);
    }
}

TEST_F(SdlSafetyTest, ClosedIsTheStickAtItsClosedEndWhateverTheShapeOfItsReading) {
    // A rate of one half reads the closed stick a quarter open, and a trim moves the reading:
    // the stick itself is closed, so the hold lets go there, and the reading is the shape's.
    struct Case {
        const char* name;
        // These are in thousandths: a rate of 1000 leaves the reading alone, 500 halves its
        // distance from the middle, and a trim of 100 moves it by a tenth. With the rate of 500
        // the closed stick is half as far from 50 % and so reads 25 % open.
        std::int32_t rate, trim, expo;
        std::int32_t closed_percent;  // the reading, in whole percent open, once the stick is closed
    };
    const Case cases[] = {
        {"a rate of one half", 500, 0, 0, 25},
        {"a trim of a tenth", 1000, 100, 0, 0},
        {"expo", 1000, 0, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int stick = attach(plain_stick);
        ControllerProfile shaped = identity_profile;
        shaped.throttle.rate = c.rate;
        shaped.throttle.trim = c.trim;
        shaped.throttle.expo = c.expo;
        device().set_controls(section_for(shaped));
        calibrate_joystick();
        set_virtual_device_axis(stick, 2, throttle_full);
        const Seen open = poll();
        EXPECT_TRUE(open.status.throttle_held);
        EXPECT_EQ(open.status.throttle_percent, 100);
        // While held, the model gets a fully closed throttle and not the shaped reading of a
        // closed stick. With the rate of one half the throttle therefore goes from 0.0 to about
        // 0.25 when the hold lets go.
        EXPECT_EQ(open.throttle, 0.0);
        set_virtual_device_axis(stick, 2, throttle_closed);
        const Seen closed = poll();
        EXPECT_FALSE(closed.status.throttle_held);
        EXPECT_EQ(closed.status.throttle_percent, 0);
        EXPECT_NEAR(closed.throttle, c.closed_percent / 100.0, 0.02);
        set_virtual_device_axis(stick, 2, throttle_full);
        EXPECT_FALSE(poll().status.throttle_held);
        detach(stick);
    }
}

TEST_F(SdlSafetyTest, ArmingHoldsAnOpenThrottleAgainOnlyForADeviceThatIsHeld) {
    struct Case {
        const char* name;
        bool section;
        bool held;
    };
    const Case cases[] = {
        {"a section of its own", true, true},
        {"a plain joystick at start", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_start();
        const int stick = attach(plain_stick);
        if (c.section) {
            device().set_controls(section_for(identity_profile));
        }
        calibrate_joystick();
        set_virtual_device_axis(stick, 2, throttle_closed);
        // Without a poll between the two axis writes the second would overwrite the first, and the
        // closed stick would go unseen.
        poll();
        set_virtual_device_axis(stick, 2, throttle_full);
        ASSERT_EQ(poll().throttle, 1.0);

        device().arm_throttle_safety();  // as a restart does
        const Seen armed = poll();
        EXPECT_EQ(armed.throttle, c.held ? closed_reading : 1.0);
        EXPECT_EQ(armed.status.throttle_held, c.held);
        EXPECT_EQ(armed.status.open_without_set_up, !c.held);
        set_virtual_device_axis(stick, 2, throttle_closed);
        poll();
        set_virtual_device_axis(stick, 2, throttle_full);
        EXPECT_EQ(poll().throttle, 1.0);
        detach(stick);
    }
}

// A pad is held from the start even without a section, unlike a plain joystick. Its trigger runs
// the other way from a stick's third axis: 32767 is full throttle and -32768, the released
// trigger, is closed.
TEST_F(SdlSafetyTest, AGamepadsPressedTriggerIsHeldAndADeviceWithoutAThrottleNever) {
    const int pad = attach(gamepad);
    set_virtual_device_axis(pad, gamepad_right_trigger, 32767);
    calibrate_joystick();
    const Seen pressed = poll();
    EXPECT_EQ(pressed.throttle, 0.0);
    EXPECT_TRUE(pressed.status.throttle_held);
    EXPECT_EQ(pressed.status.throttle_percent, 100);
    set_virtual_device_axis(pad, gamepad_right_trigger, -32768);
    poll();
    set_virtual_device_axis(pad, gamepad_right_trigger, 32767);
    EXPECT_EQ(poll().throttle, 1.0);
    detach(pad);

    const int two_axes = attach(VirtualJoystickDesc{2, 2, false, "Two-axis stick"});
    device().set_controls(section_for(identity_profile));
    calibrate_joystick();
    EXPECT_EQ(aircraft_params.joystick_throttle, 0);
    set_virtual_device_axis(two_axes, 0, -32768);
    const Seen none = poll();
    // The full aileron proves that the two-axis stick is really being read, so the false flags and
    // the 0 % below come from its missing throttle and not from a failed poll.
    EXPECT_EQ(flight_state.aileron, 1.0);
    EXPECT_FALSE(none.status.throttle_held);
    EXPECT_FALSE(none.status.open_without_set_up);
    EXPECT_EQ(none.status.throttle_percent, 0);
}

TEST_F(SdlSafetyTest, TheFailsafeClosesTheThrottleAndCentresTheSurfacesUntilTheDeviceComesBack) {
    // Takes the profile by value, so the named profiles above stay without the failsafe and the
    // table receives changed copies.
    const auto with_failsafe = [](ControllerProfile profile) {
        profile.failsafe = true;
        return profile;
    };
    ControllerProfile short_travel = identity_profile;
    short_travel.aileron = AxisSource{0, false, -20000, 22000};
    short_travel.elevator = AxisSource{1, true, -31000, 25001};
    short_travel.throttle = AxisSource{2, true, -26000, 26000};
    ControllerProfile centres = identity_profile;
    centres.aileron.centre = 1200;
    centres.elevator.centre = -900;
    centres.throttle.centre = 0;
    ControllerProfile trimmed = centres;
    trimmed.aileron.trim = 200;
    struct Case {
        const char* name;
        ControllerProfile profile;
        bool failsafe;
    };
    const Case cases[] = {
        {"the whole travel", with_failsafe(identity_profile), true},
        {"a short travel, reversed elevator and throttle", with_failsafe(short_travel), true},
        {"centres", with_failsafe(centres), true},
        {"a trim: the failsafe centres the surfaces without it", with_failsafe(trimmed), true},
        {"no failsafe: the read fails and the last values hold", identity_profile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_start();
        int stick = attach(plain_stick);
        device().set_controls(section_for(c.profile));
        calibrate_joystick();
        // A reversed throttle swaps the ends: SDL's lowest value is then closed and its highest is
        // full. The short travels end before SDL's limits, so these values lie beyond them and are
        // held at the ends.
        const std::int16_t closed = c.profile.throttle.reverse ? throttle_full : throttle_closed;
        const std::int16_t full = c.profile.throttle.reverse ? throttle_closed : throttle_full;
        set_virtual_device_axis(stick, 2, closed);
        // This poll lets go of the hold that comes with the device's own section, and its result
        // is the reference for the failsafe's throttle. The elevator's reference is computed from
        // the middle of the range, because a centred stick does not read 0.0 there.
        const double closed_throttle = poll().throttle;
        const double centred_elevator = stick_elevator(joystick_state.joy_y_range / 2);

        // In flight: full throttle, stick right and back.
        set_virtual_device_axis(stick, 0, 32767);
        set_virtual_device_axis(stick, 1, 32767);
        set_virtual_device_axis(stick, 2, full);
        poll();
        ASSERT_EQ(flight_state.throttle, 1.0);
        // A copy of the state, kept because the polls below change flight_state itself. Without
        // the failsafe, the values after the unplugging must equal these.
        const FlightState flown = flight_state;
        JoystickPosition position{};
        ASSERT_EQ(device().get_position(position), 0);
        const JoystickDeviceId number = position.device;

        detach(stick);
        const Seen gone = poll();
        // With the failsafe the device still answers with a position, although no controller is in
        // use any more. check_joystick() therefore leaves the joystick switched on, where a failed
        // read switches it off.
        EXPECT_EQ(gone.status.failsafe, c.failsafe);
        EXPECT_EQ(device().get_position(position) == 0, c.failsafe);
        EXPECT_EQ(device().controller_in_use(), -1);
        avilo::check_joystick();
        EXPECT_EQ(aircraft_params.joystick_enabled, c.failsafe ? 1 : 0);
        if (c.failsafe) {
            EXPECT_EQ(position.device, number);
            EXPECT_EQ(flight_state.aileron, 0.0);
            EXPECT_EQ(flight_state.elevator, centred_elevator);
            EXPECT_EQ(flight_state.throttle, closed_throttle);
        } else {
            EXPECT_EQ(flight_state.aileron, flown.aileron);
            EXPECT_EQ(flight_state.elevator, flown.elevator);
            EXPECT_EQ(flight_state.throttle, flown.throttle);
        }

        // Plugged in again with its throttle open: read with its set-up under its own number,
        // held until closed.
        aircraft_params.joystick_enabled = 1;  // as "j" does after the read failed
        stick = attach(plain_stick);
        set_virtual_device_axis(stick, 2, full);
        const Seen back = poll();
        EXPECT_FALSE(back.status.failsafe);
        EXPECT_TRUE(back.status.throttle_held);
        EXPECT_EQ(back.throttle, closed_throttle);
        ASSERT_EQ(device().get_position(position), 0);
        EXPECT_EQ(position.device, number);
    }
}

// The failsafe's centred position reads what a centred stick reads for every range of the
// scaled readings the settings allow, through the joystick layer's own readings.
TEST(SdlFailsafePosition, TheIdentityCapsReadTheCentredStickAtSdlsCentre) {
    const JoystickCaps caps = profile_caps(identity_profile, 3, 1);
    // For a range of 80, raw 32768 scales to 40.0006 and is cut to 40. One raw unit lower would
    // give 39, so the failsafe has to use 32768 as its centre.
    for (std::int32_t range : {80, 2, 100, 1000, 30000}) {
        SCOPED_TRACE(range);
        const avilo::JoystickScales scales = avilo::joystick_scales(caps, range, range);
        const JoystickPosition centred{32768, 32768, caps.z_max, 0, 1};
        const avilo::JoystickReadings readings = avilo::joystick_readings(caps, scales, centred);
        EXPECT_EQ(readings.x, range / 2);
        EXPECT_EQ(readings.y, range / 2);
    }
}

}  // namespace
}  // namespace avilo::platform
