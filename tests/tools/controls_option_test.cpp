// avilo's --controls: the file is read and checked in every build, whether or not the script has
// a device to read with it; one that cannot be opened ends the run before it flies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv_table.h"
#include "test_support/platform_doubles.h"
#include "tool_runner.h"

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

}  // namespace
}  // namespace avilo::testing
