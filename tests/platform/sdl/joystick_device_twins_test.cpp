/*
 * Checks how SdlJoystick picks one of several identical devices and the profile to read it with,
 * using virtual SDL devices in place of hardware. The tests plug devices in, hand over a
 * ControlsFile or a plane name, then read back from the device itself or through the joystick
 * layer, which reaches it by services().joystick. Two results carry most of the checks: the scaled
 * x shows whose stick and which profile were used, and the device number shows whether the source
 * of the readings counts as new.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "controls/control_mapping.h"
#include "controls/joystick.h"
#include "game/application.h"
#include "game/frame_clock.h"
#include "platform/controls_file.h"
#include "platform/sdl/joystick_device.h"
#include "platform/services.h"
#include "test_support/flight_text.h"
#include "test_support/platform_doubles.h"
#include "virtual_devices.h"
#include "world/world.h"

namespace avilo::platform {
namespace {

// Devices with one name and kind get one GUID: these are twins, told apart by their place.
constexpr VirtualJoystickDesc twin_stick{3, 2, false, "Twin stick"};

class SdlTwinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::reset_program_state();
        // Installed after the reset, so that nothing the reset does to the services can replace
        // it.
        services().joystick = &device;
        device.set_controls(ControlsFile{});
    }

    void TearDown() override {
        // SDL's list of devices belongs to the process, so a twin left attached would shift the
        // places the next test counts on.
        plugged.detach_all();
        device.set_controls(ControlsFile{});
    }

    int attach(const VirtualJoystickDesc& desc = twin_stick) { return plugged.attach(desc); }
    void detach(int handle) { plugged.detach(handle); }

    // Twins share one GUID, so the first entry serves for either; with nothing plugged in the
    // result is an empty string.
    std::string guid() {
        const std::vector<ControllerInfo> devices = device.list_controllers();
        return devices.empty() ? std::string() : devices.front().guid;
    }

    // The scaled x of the device in use, calibrated afresh.
    static std::int32_t joy_x() {
        // The device or its profile may have changed since the last read, so calibration comes
        // first. With the identity profile the result is 0 at full left and 79 at full right.
        calibrate_joystick();
        EXPECT_EQ(avilo::read_joystick(), 0);
        return joystick_state.joy_x;
    }

    JoystickDeviceId number() {
        JoystickPosition position{};
        EXPECT_EQ(device.get_position(position), 0);
        return position.device;
    }

    SdlJoystick device;
    // Declared after the device, so it is destroyed first, while the device still exists.
    VirtualDevices plugged;
};

// Mirrors x: a stick held fully left gives 79 in place of 0, and one held fully right gives 0 in
// place of 79.
ControllerProfile reversed_aileron() {
    ControllerProfile profile = identity_profile;
    profile.aileron.reverse = true;
    return profile;
}

TEST_F(SdlTwinsTest, TwinsAreListedByTheirPlaceAndReadWithTheirOwnSections) {
    const int first = attach();
    const int second = attach();
    set_virtual_device_axis(first, 0, -32768);   // the first twin's stick fully left
    set_virtual_device_axis(second, 0, 32767);   // the second's fully right
    const std::vector<ControllerInfo> devices = device.list_controllers();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].guid, devices[1].guid);
    EXPECT_EQ(devices[0].twin_index, 1);
    EXPECT_EQ(devices[1].twin_index, 2);
    const std::string twins = devices[0].guid;
    std::string upper = twins;
    for (char& c : upper) {
        c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    }

    struct Case {
        const char* name;
        std::string device;  // [controls] device=, with device_index
        std::int32_t device_index;
        std::vector<ControllerSection> sections;
        int in_use;          // 0 for the first twin, 1 for the second
        std::int32_t joy_x;
    };
    // The twins are held at opposite ends, so x alone does not settle a case: 0 is the first twin
    // read plainly or the second read reversed. in_use tells these apart.
    const Case cases[] = {
        {"nothing chosen: SDL's first", "", 1, {}, 0, 0},
        {"the second chosen", twins, 2, {}, 1, 79},
        {"the second chosen, in another case of letters", upper, 2, {}, 1, 79},
        {"only the second has a section: it flies", "", 1, {{twins, "", reversed_aileron(), 2}}, 1, 0},
        {"the second chosen, read with the first's section, which serves every twin", twins, 2,
         {{twins, "", reversed_aileron(), 1}}, 1, 0},
        {"the second chosen, read with its own section", twins, 2,
         {{twins, "", reversed_aileron(), 1}, {twins, "", identity_profile, 2}}, 1, 79},
        {"the first chosen, read with its own section beside the second's", twins, 1,
         {{twins, "", reversed_aileron(), 1}, {twins, "", identity_profile, 2}}, 0, 79},
        {"a second chosen that is not there: the first", twins, 3, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsFile controls;
        controls.devices = c.sections;
        controls.device = c.device;
        controls.device_index = c.device_index;
        // All cases share one device, so each call must displace the choice and the sections of
        // the case before.
        device.set_controls(controls);
        EXPECT_EQ(joy_x(), c.joy_x);
        EXPECT_EQ(device.controller_in_use(), devices[static_cast<std::size_t>(c.in_use)].instance);
    }
}

TEST_F(SdlTwinsTest, TheSameTwinComingBackKeepsItsNumberAndTheOtherTwinGetsAnother) {
    attach();
    int second = attach();
    ControlsFile controls;
    controls.device = guid();
    controls.device_index = 2;
    device.set_controls(controls);
    const JoystickDeviceId chosen = number();

    // Unplugged and plugged in again before the next read, it is the second again.
    detach(second);
    second = attach();
    EXPECT_EQ(number(), chosen);

    // With the second gone the first flies: of the same GUID, profile and counts, but another
    // device, so the joystick layer calibrates for it.
    detach(second);
    // Unlike the quick replug above, this read happens while the second twin is away, so the
    // switch to the first is noticed and numbered.
    const JoystickDeviceId first = number();
    EXPECT_NE(first, chosen);
    attach();
    // The second twin is in use again, but after a read from the first it counts as a new source
    // and does not take up its old number.
    const JoystickDeviceId back = number();
    EXPECT_NE(back, first);
    EXPECT_NE(back, chosen);
}

TEST_F(SdlTwinsTest, ThePlaneThatFliesPicksItsSectionAndKeepsTheNumberWhenNothingChanges) {
    const int stick = attach();
    set_virtual_device_axis(stick, 0, -32768);
    const std::string id = guid();
    ControlsFile controls;
    // The first section names no plane and is the fallback; the second is for racer.pla. With the
    // stick fully left, x is 0 through the first and 79 through the second.
    controls.devices = {{id, "", identity_profile}, {id, "", reversed_aileron(), 1, "racer.pla"}};
    device.set_controls(controls);

    struct Case {
        const char* name;
        const char* plane;
        bool new_number;
        std::int32_t joy_x;
    };
    // new_number compares with the row before, so the order of the rows matters: glider to
    // built-in trainer stays on the fallback section and keeps the number. The capitals in
    // RACER.PLA check that case is ignored.
    const Case cases[] = {
        {"the trainer: the section for every plane", "trainer.pla", false, 0},
        {"the racer: its own section", "RACER.PLA", true, 79},
        {"the racer again", "racer.pla", false, 79},
        {"the glider: the section for every plane again", "glider.pla", true, 0},
        {"the built-in trainer", "", false, 0},
    };
    JoystickDeviceId before = number();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.set_plane(c.plane);
        const JoystickDeviceId now = number();
        EXPECT_EQ(now != before, c.new_number);
        EXPECT_EQ(joy_x(), c.joy_x);
        before = now;
    }

    // Chosen while the device is away, the plane's section reads it when it comes back.
    device.set_plane("trainer.pla");
    detach(stick);
    device.set_plane("racer.pla");
    const int back = attach();
    set_virtual_device_axis(back, 0, -32768);
    // The last number belongs to the fallback section, and the racer's section now applies, so the
    // number must differ.
    EXPECT_NE(number(), before);
    EXPECT_EQ(joy_x(), 79);
}

// A plane change that changes no profile leaves the flight bit for bit as it was.
TEST_F(SdlTwinsTest, APlainFlightWithThePlaneSetInTheMiddleIsTheSameFlight) {
    const int stick = attach();
    std::vector<std::string> flights[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        testing::reset_program_state();
        services().joystick = &device;
        load_aircraft("");
        calibrate_joystick();
        for (int tick = 0; tick < 60; ++tick) {
            // No section is loaded, so the profile stays the same; any disturbance would show in
            // the texts from tick 20 on.
            if (run == 1 && tick == 20) {
                device.set_plane("racer.pla");
            }
            // x creeps left by 40 a tick, reaching -2360 at tick 59, which fits 16 bits.
            set_virtual_device_axis(stick, 0, static_cast<std::int16_t>(-40 * tick));
            set_virtual_device_axis(stick, 1, 32767);
            set_virtual_device_axis(stick, 2, -32768);
            frame_tick(2);
            flights[run].push_back(testing::flight_text());
        }
        // Puts the plane back, so that the second run begins with the same one as the first.
        device.set_plane("");
    }
    EXPECT_EQ(flights[1], flights[0]);
    // Makes sure the runs compared a real flight and not an aircraft standing on the ground.
    EXPECT_EQ(flight_state.airborne, 1);
}

}  // namespace
}  // namespace avilo::platform
