// avilo's --controls: the file is read and checked in every build, whether or not the script has
// a device to read with it; one that cannot be opened ends the run before it flies. Its centres,
// shapes, stick modes, low rates and plane sections, flown with a script's virtual device.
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

TEST(ControlsOptionTest, TheFileIsCheckedAndWithoutADeviceChangesNothing) {
    reset_program_state();
    TemporaryFiles files;
    const std::string good = files.write("[any]\naileron_axis=1\nthrottle_axis=none\n");
    const std::string damaged = files.write("[any]\naileron_axis=99\nnonsense\n[controls]\n");
    const std::string plain = run_avilo({"fly", "--ticks", "3"}).out;
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string err;
        bool flies;  // the output is the flight without --controls
    };
    const Case cases[] = {
        {"a controls file", {"fly", "--ticks", "3", "--controls", good}, 0, "", true},
        {"a damaged one: a warning by line for each thing it cannot read",
         {"fly", "--ticks", "3", "--controls=" + damaged}, 0,
         "warning: " + damaged + ":2: aileron_axis is not an axis number from 0 to 31, so the joystick's own is "
         "used\nwarning: " + damaged + ":3: is not a key=value line\n", true},
        {"missing", {"fly", "--controls", "no/such.ini"}, 1,
         "avilo: cannot open controls file 'no/such.ini': No such file or directory\n", false},
        {"a folder", {"fly", "--controls", "data"}, 1, "avilo: cannot open controls file 'data': Is a directory\n",
         false},
        {"a device", {"fly", "--controls", "/dev/zero"}, 1,
         "avilo: cannot open controls file '/dev/zero': not a regular file\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = run_avilo(c.arguments);
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, c.flies ? plain : "");
    }
    if (AVILO_TOOL_HAS_RENDER) {
        for (const char* command : {"render", "plot"}) {
            SCOPED_TRACE(command);
            const ToolRun run = run_avilo({command, "--controls", "no/such.ini", "--out", "never.png"});
            EXPECT_EQ(run.exit_status, 1);
            EXPECT_EQ(run.err, "avilo: cannot open controls file 'no/such.ini': No such file or directory\n");
        }
    }
}

// A travel with a centre, shaped or not: the stick at rest there flies as a centred stick
// without a controls file, and each end of the travel gives exactly the end of its control,
// reversed or not.
TEST(ControlsOptionTest, ACentreReadsTheCentredStickAndTheEndsTheirEnds) {
    if (!AVILO_TOOL_HAS_JOYSTICK) {
        GTEST_SKIP() << "this build's tool has no joystick";
    }
    reset_program_state();
    TemporaryFiles files;
    const std::string centres =
        "[any]\naileron_min=-20000\naileron_centre=1200\naileron_max=22000\n"
        "elevator_reverse=yes\nelevator_min=-31000\nelevator_centre=-900\nelevator_max=25000\n"
        "throttle_reverse=yes\nthrottle_min=-30000\nthrottle_centre=100\nthrottle_max=30000\n";
    // The first tick closes the throttle, which a set-up holds until it has been closed once.
    const std::string script = files.write(
        "joystick 3 2\n"
        "1 stick 1200 -900 -30000 0 0\n"
        "2 stick 1200 -900 100 0 0\n"
        "3 stick -20000 -31000 -30000 0 0\n"
        "4 stick 22000 25000 30000 0 0\n"
        "5 stick -32768 32767 32767 0 0\n");
    const std::string centred_script = files.write("joystick 3 2\n1 stick 0 0 0 0 0\n");
    const CsvTable centred = parse_csv(run_avilo({"fly", "--ticks", "1", "--input", centred_script}).out);
    EXPECT_EQ(centred.field(0, "aileron"), "0");
    for (const std::string& controls :
         {centres, centres + "aileron_expo=1\nelevator_expo=0.5\nelevator_deadband=0.2\nthrottle_deadband=0.5\n"}) {
        SCOPED_TRACE(controls);
        const CsvTable t =
            parse_csv(run_avilo({"fly", "--ticks", "5", "--input", script, "--controls", files.write(controls)}).out);
        ASSERT_EQ(t.rows.size(), 5u);
        // The elevator's ends are those of its scaled reading at 0 and at the top of its range.
        const std::vector<ExpectedField> fields = {
            {"centre: aileron", 2, "aileron", centred.field(0, "aileron")},
            {"centre: elevator", 2, "elevator", centred.field(0, "elevator")},
            {"centre: throttle", 2, "throttle", centred.field(0, "throttle")},
            {"low ends: full left", 3, "aileron", "1"},
            {"low ends: reversed, full back", 3, "elevator", "-1"},
            {"low ends: reversed, closed", 3, "throttle", "0"},
            {"high ends: full right", 4, "aileron", "-1"},
            {"high ends: reversed, full forward", 4, "elevator", "0.80000000000000004"},
            {"high ends: reversed, full", 4, "throttle", "1"},
            {"beyond the travel: the low end", 5, "aileron", "1"},
            {"beyond the travel: the high end", 5, "elevator", "0.80000000000000004"},
            {"beyond the travel: full", 5, "throttle", "1"},
        };
        expect_fields(t, fields);
    }
}

// Shapes at their neutral values, with or without a centre, fly exactly as the file without them.
TEST(ControlsOptionTest, NeutralShapesFlyAsTheFileWithoutThem) {
    if (!AVILO_TOOL_HAS_JOYSTICK) {
        GTEST_SKIP() << "this build's tool has no joystick";
    }
    reset_program_state();
    TemporaryFiles files;
    const std::string script = files.write(
        "joystick 3 2\n1 stick -32768 32767 -7000 0 0\n10 stick 1200 -900 100 0 0\n20 stick 31000 -29000 26000 0 0\n"
        "30 stick 32767 -32768 32767 0 0\n");
    const std::string neutral = "aileron_expo=0\naileron_rate=1\naileron_trim=0\naileron_deadband=0\n"
                                "elevator_expo=0.000\nelevator_rate=1.0\nthrottle_trim=-0\nthrottle_rate=+1\n";
    const std::string centre = "aileron_min=-20000\naileron_centre=1200\naileron_max=22000\n";
    for (const std::string& keys : {std::string(), centre}) {
        SCOPED_TRACE(keys);
        const std::string plain = run_avilo({"fly", "--ticks", "40", "--input", script, "--controls",
                                             files.write("[any]\n" + keys)}).out;
        const ToolRun shaped = run_avilo({"fly", "--ticks", "40", "--input", script, "--controls",
                                          files.write("[any]\n" + keys + neutral)});
        EXPECT_EQ(shaped.err, "");
        EXPECT_EQ(shaped.out, plain);
    }
}

// A rate scales a control's travel about its centre and a trim moves it, each exactly.
TEST(ControlsOptionTest, ARateAndATrimReadTheirShareOfTheControl) {
    if (!AVILO_TOOL_HAS_JOYSTICK) {
        GTEST_SKIP() << "this build's tool has no joystick";
    }
    reset_program_state();
    TemporaryFiles files;
    const std::string script = files.write("joystick 3 2\n1 stick -32768 0 32767 0 0\n2 stick 32767 -32768 32767 0 0\n");
    const std::string controls =
        files.write("[any]\naileron_rate=0.5\nelevator_trim=0.25\n");
    const ToolRun run = run_avilo({"fly", "--ticks", "2", "--input", script, "--controls", controls});
    EXPECT_EQ(run.err, "");
    const std::vector<ExpectedField> fields = {
        {"half rate: full left reads half", 1, "aileron", "0.5"},
        {"half rate: full right reads half", 2, "aileron", "-0.5"},
        // The elevator's centre reads -0.2, its forward half 1 long and its back half 0.8.
        {"trim: the centre moved back by a quarter", 1, "elevator", "-0.45000000000000001"},
        {"trim: full forward moved back by a quarter", 2, "elevator", "0.55000000000000004"},
    };
    expect_fields(parse_csv(run.out), fields);
}

// Each stick mode flies each control from the axis its mode names, as a joystick whose axes 0, 1
// and 2 were given those axes' positions by hand; an axis key after the mode overrides it.
TEST(ControlsOptionTest, AStickModeFliesEachControlFromTheAxisItNames) {
    if (!AVILO_TOOL_HAS_JOYSTICK) {
        GTEST_SKIP() << "this build's tool has no joystick";
    }
    reset_program_state();
    TemporaryFiles files;
    // SDL's axes 0 to 3 at each tick: the left stick across and along, the right stick across and
    // along. At first each is at its throttle's closed end, which a set-up's throttle needs before it acts.
    const int positions[][4] = {{32767, 32767, 32767, 32767},
                                {-32768, 32767, 1200, -9000},
                                {20000, -32768, -32768, 32767},
                                {0, 5000, 32767, -32768}};
    struct Case {
        const char* name;
        std::string keys;
        int aileron, elevator, throttle;  // the axes that fly them
    };
    const Case cases[] = {
        {"mode 1", "mode=1\n", 2, 1, 3},
        {"mode 2", "mode=2\n", 2, 3, 1},
        {"mode 3", "mode=3\n", 0, 1, 3},
        {"mode 4", "mode=4\n", 0, 3, 1},
        {"mode 2, its aileron given another axis after it", "mode=2\naileron_axis=0\n", 0, 3, 1},
    };
    std::string transmitter = "joystick 4 2\n";
    for (int tick = 1; tick <= 4; ++tick) {
        for (int axis = 0; axis < 4; ++axis) {
            transmitter += std::to_string(tick) + " axis " + std::to_string(axis) + " " +
                           std::to_string(positions[tick - 1][axis]) + "\n";
        }
    }
    const std::string moved = files.write(transmitter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string by_hand = "joystick 3 2\n";
        for (int tick = 1; tick <= 4; ++tick) {
            const int* p = positions[tick - 1];
            by_hand += std::to_string(tick) + " stick " + std::to_string(p[c.aileron]) + " " +
                       std::to_string(p[c.elevator]) + " " + std::to_string(p[c.throttle]) + " 0 0\n";
        }
        const ToolRun run =
            run_avilo({"fly", "--ticks", "4", "--input", moved, "--controls", files.write("[any]\n" + c.keys)});
        EXPECT_EQ(run.err, "");
        const CsvTable mode = parse_csv(run.out);
        const CsvTable hand = parse_csv(run_avilo({"fly", "--ticks", "4", "--input", files.write(by_hand)}).out);
        ASSERT_EQ(mode.rows.size(), 4u);
        ASSERT_EQ(hand.rows.size(), 4u);
        for (std::size_t row = 0; row < 4; ++row) {
            for (const char* control : {"aileron", "elevator", "throttle"}) {
                EXPECT_EQ(mode.field(row, control), hand.field(row, control)) << "tick " << row + 1 << " " << control;
            }
        }
    }
}

// Under a stick mode, while the low-rate switch's button is held, every control reads at its own
// low rate, exactly, and a recording of the flight checks; released, each reads its whole travel.
TEST(ControlsOptionTest, TheLowRateSwitchReadsEachControlAtItsLowRateAndItsRecordingChecks) {
    if (!AVILO_TOOL_HAS_JOYSTICK) {
        GTEST_SKIP() << "this build's tool has no joystick";
    }
    reset_program_state();
    TemporaryFiles files;
    const std::string controls = files.write(
        "[any]\nmode=2\naileron_low_rate=0.5\nelevator_low_rate=0.25\nthrottle_low_rate=0.5\nlow_rate_button=1\n");
    // Mode 2: the throttle on axis 1 closed first, as the set-up's throttle needs before it acts;
    // then full left on axis 2, full back on axis 3, full throttle; then centred.
    const std::string script = files.write(
        "joystick 4 2\n1 axis 1 32767\n2 axis 2 -32768\n2 axis 3 32767\n2 axis 1 -32768\n3 button 1 1\n"
        "4 button 1 0\n5 axis 1 0\n5 axis 2 0\n5 axis 3 0\n6 button 1 1\n");
    const std::string recording = files.write("");
    const ToolRun run =
        run_avilo({"fly", "--ticks", "6", "--input", script, "--controls", controls, "--record", recording});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<ExpectedField> fields = {
        {"closed", 1, "throttle", "0"},
        {"released: full left", 2, "aileron", "1"},
        {"released: full back", 2, "elevator", "-1"},
        {"released: full throttle", 2, "throttle", "1"},
        {"held: half of full left", 3, "aileron", "0.5"},
        // The elevator's centre reads -0.2 and its back half is 0.8 long.
        {"held: a quarter of full back", 3, "elevator", "-0.45000000000000001"},
        {"held: half of the throttle's upper half", 3, "throttle", "0.75"},
        {"released again", 4, "throttle", "1"},
        {"centred, held: the centre", 6, "aileron", "0"},
        {"centred, held: the elevator's centre", 6, "elevator", "-0.20000000000000001"},
        {"centred, held: the throttle's middle", 6, "throttle", "0.5"},
    };
    expect_fields(parse_csv(run.out), fields);
    const ToolRun check = run_avilo({"check", recording});
    EXPECT_EQ(check.exit_status, 0) << check.err;
    EXPECT_EQ(check.err, "");
}

// While the low-rate button is held, the aileron with a low rate of one half reads half of its
// full travel, and it reads its whole travel again once released; the elevator, without a low
// rate, reads the same throughout.
TEST(ControlsOptionTest, TheLowRateButtonHalvesTheAileron) {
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
TEST(ControlsOptionTest, AModeTwoGamepadFliesFromItsSticks) {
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
TEST(ControlsOptionTest, APlanesOwnSectionServesThatPlaneAlone) {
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
