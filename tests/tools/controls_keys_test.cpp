// The controls file's stick mode and low rates, flown through avilo's --controls with a script's
// virtual device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv_table.h"
#include "test_support/platform_doubles.h"
#include "tool_runner.h"

#if AVILO_TOOL_HAS_JOYSTICK
#include "platform/sdl/joystick_device.h"
#endif

namespace avilo::testing {
namespace {

// While the low-rate button is held, the aileron with a low rate of one half reads half of its
// full travel, and it reads its whole travel again once released; the elevator, without a low
// rate, reads the same throughout.
TEST(ControlsKeysTest, TheLowRateButtonHalvesTheAileron) {
    if (!AVILO_TOOL_HAS_JOYSTICK) {
        GTEST_SKIP() << "this build's tool has no joystick";
    }
    reset_program_state();
    TemporaryFiles files;
    const std::string controls =
        files.write("[any]\naileron_centre=0\naileron_low_rate=0.5\nlow_rate_button=2\nthrottle_reverse=yes\n");
    const std::string script = files.write(
        "joystick 3 3\n"
        "1 stick -32768 -20000 -32768 0 0\n"
        "2 button 2 1\n"
        "3 button 2 0\n"
        "4 stick 32767 -20000 -32768 0 0\n"
        "5 button 2 1\n"
        "6 stick 0 -20000 -32768 0 0\n");
    const ToolRun run = run_avilo({"fly", "--ticks", "6", "--input", script, "--controls", controls});
    EXPECT_EQ(run.err, "");
    const CsvTable t = parse_csv(run.out);
    ASSERT_EQ(t.rows.size(), 6u);
    const std::string elevator = t.field(0, "elevator");
    const std::vector<ExpectedField> fields = {
        {"released: full left", 1, "aileron", "1"},
        {"held: half left", 2, "aileron", "0.5"},
        {"released again: full left", 3, "aileron", "1"},
        {"released: full right", 4, "aileron", "-1"},
        {"held: half right", 5, "aileron", "-0.5"},
        {"held: the centre", 6, "aileron", "0"},
        {"held: the elevator as released", 2, "elevator", elevator},
        {"held: the elevator as released", 5, "elevator", elevator},
    };
    expect_fields(t, fields);
}

// The GUID that SDL gives the first virtual gamepad a script plugs in, as the tool's is made.
std::string first_virtual_gamepad_guid() {
    std::string guid;
#if AVILO_TOOL_HAS_JOYSTICK
    platform::SdlJoystick sdl;
    if (platform::attach_virtual_joystick(platform::VirtualJoystickDesc{6, 15, true, nullptr})) {
        for (const platform::ControllerInfo& info : sdl.list_controllers()) {
            guid = info.guid;
        }
        platform::detach_virtual_joystick();
    }
#endif
    return guid;
}

// A gamepad set up in mode 2 flies the aileron and elevator from its right stick and the
// throttle from its left stick's travel along, exactly as a joystick whose first three axes
// stand where those sticks stand; its left stick across and its triggers fly nothing.
TEST(ControlsKeysTest, AModeTwoGamepadFliesFromItsSticks) {
    if (!AVILO_TOOL_HAS_JOYSTICK) {
        GTEST_SKIP() << "this build's tool has no joystick";
    }
    reset_program_state();
    const std::string guid = first_virtual_gamepad_guid();
    ASSERT_EQ(guid.size(), 32u);
    TemporaryFiles files;
    // Gamepad axes: left across, left along, right across, right along, the two triggers.
    const std::string gamepad = files.write(
        "joystick 6 15 gamepad\n"
        "1 axis 0 -30000\n1 axis 1 32767\n1 axis 2 0\n1 axis 3 0\n1 axis 4 32767\n1 axis 5 -5000\n"
        "5 axis 1 -32768\n"
        "10 axis 2 -12000\n10 axis 3 21000\n"
        "20 axis 2 32767\n20 axis 3 -32768\n20 axis 1 4000\n20 axis 0 32767\n20 axis 4 0\n");
    const std::string joystick = files.write(
        "joystick 3 2\n"
        "1 stick 0 0 32767 0 0\n"
        "5 axis 2 -32768\n"
        "10 axis 0 -12000\n10 axis 1 21000\n"
        "20 axis 0 32767\n20 axis 1 -32768\n20 axis 2 4000\n");
    const ToolRun from_gamepad = run_avilo({"fly", "--ticks", "30", "--input", gamepad, "--controls",
                                            files.write("[" + guid + "]\nmode=2\n")});
    const ToolRun from_joystick =
        run_avilo({"fly", "--ticks", "30", "--input", joystick, "--controls", files.write("[any]\n")});
    EXPECT_EQ(from_gamepad.err, "");
    EXPECT_EQ(from_joystick.err, "");
    EXPECT_EQ(from_gamepad.out, from_joystick.out);
    // The flight is not the one of a gamepad without the mode, which flies its own preset.
    const ToolRun preset = run_avilo({"fly", "--ticks", "30", "--input", gamepad});
    EXPECT_NE(preset.out, from_gamepad.out);
    // With centres, the mode's sticks read their ends exactly.
    const CsvTable t = parse_csv(run_avilo({"fly", "--ticks", "30", "--input", gamepad, "--controls",
                                            files.write("[" + guid + "]\nmode=2\naileron_centre=0\n"
                                                        "elevator_centre=0\nthrottle_centre=0\n")})
                                     .out);
    ASSERT_EQ(t.rows.size(), 30u);
    const std::vector<ExpectedField> fields = {
        {"left stick pulled back: throttle closed", 1, "throttle", "0"},
        {"right stick at rest: aileron centred", 1, "aileron", "0"},
        {"left stick pushed away: full throttle", 5, "throttle", "1"},
        {"right stick across, full right", 20, "aileron", "-1"},
    };
    expect_fields(t, fields);
}

// A section for one plane serves that plane alone: the racer flies its own low rate on the
// aileron, and the trainer, from the same file, the device's section for every plane.
TEST(ControlsKeysTest, APlanesOwnSectionServesThatPlaneAlone) {
    if (!AVILO_TOOL_HAS_JOYSTICK) {
        GTEST_SKIP() << "this build's tool has no joystick";
    }
    reset_program_state();
    const std::string guid = first_virtual_gamepad_guid();
    ASSERT_EQ(guid.size(), 32u);
    TemporaryFiles files;
    const std::string controls = files.write("[" + guid + "]\naileron_centre=0\n[" + guid +
                                             " plane RACER.pla]\naileron_centre=0\naileron_rate=0.5\n");
    // A section starts from the joystick's axes: the aileron is axis 0, the left stick across.
    const std::string script = files.write("joystick 6 15 gamepad\n1 axis 0 -32768\n");
    struct Case {
        const char* plane;
        const char* aileron;
    };
    for (const Case& c : {Case{"data/racer.pla", "0.5"}, Case{"data/trner486.pla", "1"}}) {
        SCOPED_TRACE(c.plane);
        const ToolRun run = run_avilo(
            {"fly", "--ticks", "2", "--input", script, "--controls", controls, "--plane", source_path(c.plane)});
        EXPECT_EQ(run.err, "");
        const CsvTable t = parse_csv(run.out);
        ASSERT_EQ(t.rows.size(), 2u);
        expect_fields(t, {{"full left", 1, "aileron", c.aileron}});
    }
}

}  // namespace
}  // namespace avilo::testing
