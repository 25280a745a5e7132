/*
 * Runs the tool's fly command with different options and input scripts, and checks its exit
 * status, its error text and the CSV it prints. Tests of exact output compare the raw text; the
 * others pass it through parse_csv and look at single rows or fields. Scripts are written to
 * temporary files through the fixture, and their paths go to the tool with --input. Tests that
 * play busy_script are skipped where the tool has no joystick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv_table.h"
#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

class FlyCommandTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    std::string script(const std::string& text) { return scripts_.write(text); }

private:
    // A member, so that it outlives each call of script and the path returned can still be used by
    // runs later in the same test. GoogleTest makes a new fixture object for each test, so no two
    // tests share one.
    TemporaryFiles scripts_;
};

// These are 33 names, and the header test relies on that number to find where the scene columns
// begin. The order counts too, as the whole line is compared.
const char* const state_header =
    "tick,step,pos_x,pos_y,pos_z,vel_x,vel_y,vel_z,fwd_x,fwd_y,fwd_z,side_x,side_y,side_z,up_x,up_y,up_z,"
    "speed,elevator,aileron,throttle,drag,airborne,crashed,view_scale,horizon_row,fill_colour,nose_far,"
    "underside_seen,speed_text,altitude_text,joystick_enabled,joystick_throttle";

// A script that moves every input there is: keys with escapes, controls, the stick and its
// buttons, and the joystick going away and coming back. A tool built without SDL refuses it.
const char* const busy_script =
    "joystick 3 2\n"
    "2 stick -32768 32767 0 1 0   # full left, full up, half throttle, zoom in\n"
    "4 stick 0 0 -32768 0 1\n"
    "5 unplug\n"
    "6 key 8\\s\\e2\n"
    "7 plug\n"
    "8 key jt\n"
    "9 throttle 0.75\n";

TEST_F(FlyCommandTest, TheHeaderNamesEveryColumnInOrder) {
    // With no ticks to fly the header is the whole output, so the text can be compared without
    // knowing a single value.
    ToolRun plain = run_avilo({"fly", "--ticks", "0"});
    EXPECT_EQ(plain.exit_status, 0);
    EXPECT_EQ(plain.out, std::string(state_header) + "\n");

    CsvTable scene = parse_csv(run_avilo({"fly", "--ticks", "1", "--scene"}).out);
    // Skips the 33 names of state_header, leaving what --scene adds. A column added to
    // state_header moves this offset as well.
    std::vector<std::string> extra(scene.header.begin() + 33, scene.header.end());
    std::vector<std::string> expected;
    // The scene columns are 13 x 2 + 8 x 2 + 12 x 3 = 78, which makes 111 with the state columns.
    for (int i = 0; i < 13; ++i) {
        expected.insert(expected.end(), {"vs" + std::to_string(i) + "_x", "vs" + std::to_string(i) + "_y"});
    }
    for (int i = 0; i < 8; ++i) {
        expected.insert(expected.end(), {"ss" + std::to_string(i) + "_x", "ss" + std::to_string(i) + "_y"});
    }
    for (int i = 0; i < 12; ++i) {
        std::string m = "mk" + std::to_string(i);
        expected.insert(expected.end(), {m + "_x", m + "_y", m + "_half"});
    }
    EXPECT_EQ(extra, expected);
    ASSERT_EQ(scene.rows.size(), 1u);
    // split_fields drops an empty last field, so this holds only if the row's last column has text
    // in it.
    EXPECT_EQ(scene.rows[0].size(), scene.header.size());
}

TEST_F(FlyCommandTest, RowsCountTicksAndSteps) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> tick_step;  // "tick,step" of each row
    };
    // Steps count from 1 within each tick, and a row per tick has 0 as its step. With --moves 0
    // the rows per step vanish, but the rows per tick stay.
    const Case cases[] = {
        {"a row per step", {"--ticks", "2", "--moves", "3"}, {"1,1", "1,2", "1,3", "2,1", "2,2", "2,3"}},
        {"a row per tick", {"--ticks", "3", "--moves", "2", "--every", "tick"}, {"1,0", "2,0", "3,0"}},
        {"no steps: no step rows", {"--ticks", "3", "--moves", "0"}, {}},
        {"no steps, a row per tick", {"--ticks", "2", "--moves", "0", "--every=tick"}, {"1,0", "2,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"fly"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        CsvTable t = parse_csv(run_avilo(arguments).out);
        std::vector<std::string> tick_step;
        for (const auto& row : t.rows) {
            tick_step.push_back(row[0] + "," + row[1]);
        }
        EXPECT_EQ(tick_step, c.tick_step);
    }
}

TEST_F(FlyCommandTest, TwoRunsGiveTheSameBytes) {
    if (!AVILO_TOOL_HAS_JOYSTICK) {
        GTEST_SKIP() << "this build's tool has no joystick";
    }
    const std::vector<std::string> arguments{"fly", "--ticks", "60", "--moves", "2", "--scene", "--input",
                                             script(busy_script)};
    ToolRun first = run_avilo(arguments);
    ToolRun second = run_avilo(arguments);
    // Two runs that both failed or printed nothing would also be equal, so success and some output
    // are checked before the comparison.
    ASSERT_EQ(first.exit_status, 0) << first.err;
    EXPECT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
}

TEST_F(FlyCommandTest, RowsPerTickAreTheLastStepOfEachTick) {
    if (!AVILO_TOOL_HAS_JOYSTICK) {
        GTEST_SKIP() << "this build's tool has no joystick";
    }
    const std::string input = script(busy_script);
    CsvTable steps = parse_csv(run_avilo({"fly", "--ticks", "12", "--moves", "3", "--input", input}).out);
    CsvTable ticks =
        parse_csv(run_avilo({"fly", "--ticks", "12", "--moves", "3", "--every", "tick", "--input", input}).out);
    ASSERT_EQ(steps.rows.size(), 36u);
    ASSERT_EQ(ticks.rows.size(), 12u);
    for (std::size_t tick = 0; tick < 12; ++tick) {
        SCOPED_TRACE(tick + 1);
        // Three step rows belong to each tick, so the last one of tick index 1 is row 1 x 3 + 2 =
        // 5.
        std::vector<std::string> last_step = steps.rows[tick * 3 + 2];
        // The step number is the one column that may differ: 3 in the last step's row, 0 in the
        // tick's row. Setting it to 0 lets the rest be compared as a whole row.
        last_step[1] = "0";
        EXPECT_EQ(ticks.rows[tick], last_step);
    }
}

TEST_F(FlyCommandTest, WithoutAPlaneFileTheBuiltInTrainerFlies) {
    // The elevator moves at tick 40 of 80, so the flights are compared both before and after a
    // control changes, not just in steady flight.
    const std::string input = script("1 key s\n40 elevator -1\n");
    ToolRun built_in = run_avilo({"fly", "--ticks", "80", "--input", input});
    ToolRun from_file = run_avilo({"fly", "--ticks", "80", "--input", input, "--plane", "data/trner486.pla"});
    EXPECT_EQ(built_in.exit_status, 0);
    EXPECT_EQ(built_in.out, from_file.out);
}

TEST_F(FlyCommandTest, ScriptEventsReachTheControlsBeforeTheirTick) {
    if (!AVILO_TOOL_HAS_JOYSTICK) {
        GTEST_SKIP() << "this build's tool has no joystick";
    }
    CsvTable t = parse_csv(run_avilo({"fly", "--ticks", "9", "--input", script(busy_script)}).out);
    ASSERT_EQ(t.rows.size(), 9u);
    // Values are compared as text, so they need the digits the tool prints, such as
    // 281.60000000000002. Tick 3 has no script line: the stick stays as tick 2 left it, and button
    // 1, still held, scales the view again, 281.6 x 1.1 = 309.76. Button 2 at tick 4 undoes one
    // such step.
    expect_fields(t, {
        {"joystick found at load", 1, "joystick_enabled", "1"},
        {"three axes give the throttle axis", 1, "joystick_throttle", "1"},
        {"centred stick", 1, "aileron", "0"},
        {"stick full left", 2, "aileron", "1"},
        {"stick full up, clamped", 2, "elevator", "-1"},
        {"third axis centred", 2, "throttle", "0.5"},
        {"button 1 zooms in", 2, "view_scale", "281.60000000000002"},
        {"button 1 held for a second tick", 3, "view_scale", "309.76000000000005"},
        {"button 2 zooms out", 4, "view_scale", "281.60000000000002"},
        {"stick centred on y: (32 - 40) x 0.025", 4, "elevator", "-0.20000000000000001"},
        {"third axis at its minimum", 4, "throttle", "1"},
        {"unplugged: the stick no longer acts", 6, "throttle", "1"},
        {"the keys 8 then 2 end the elevator where the stick left it", 6, "elevator", "-0.20000000000000001"},
        {"plugged again", 7, "aileron", "0"},
        {"j switches the joystick off, t its throttle axis", 8, "joystick_enabled", "0"},
        {"t", 8, "joystick_throttle", "0"},
        {"a scripted throttle", 9, "throttle", "0.75"},
    });
}

TEST_F(FlyCommandTest, WithoutAJoystickLineTheJoystickIsSwitchedOff) {
    CsvTable t = parse_csv(run_avilo({"fly", "--ticks", "1"}).out);
    EXPECT_EQ(t.field(0, "joystick_enabled"), "0");
    EXPECT_EQ(t.field(0, "joystick_throttle"), "0");
}

TEST_F(FlyCommandTest, ScriptProblemsEndTheRunBeforeItFlies) {
    // The bad line is the third because the remark counts as a line. The good key line before it
    // must not be flown either.
    const std::string bad = script("# fine\n1 key a\n2 rudder 1\n");
    struct Case {
        const char* name;
        std::string input;
        int status;
        std::string message;
    };
    // The status tells the two failures apart: 2 for a script with a bad line, 1 for a script that
    // cannot be opened.
    const Case cases[] = {
        {"bad line", bad, 2,
         "avilo: " + bad + ":3: unknown command 'rudder' (known: throttle, elevator, aileron, key, stick, axis, "
         "button, unplug, plug, restart, air, controls)\n"},
        {"missing script", "no/such/script.txt", 1,
         "avilo: cannot open input script 'no/such/script.txt': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = run_avilo({"fly", "--input", c.input});
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(run.err, c.message);
        // Not even the header may appear, though a run of 0 ticks prints it.
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace avilo::testing
