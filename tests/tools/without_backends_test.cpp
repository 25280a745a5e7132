// The tool of a build without Qt and SDL: it flies, reports and reads plane files as ever, and refuses
// what needs a backend it lacks with a reason and status 1, before it flies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

TEST(ToolWithoutBackendsTest, RefusesWhatNeedsAMissingBackend) {
    reset_program_state();
    TemporaryFiles files;
    const std::string with_joystick = files.write("joystick 3 2\n2 stick 0 0 0 0 0\n");
    const std::string new_device = files.write("5 plug 6 15 gamepad\n6 axis 5 0\n");
    const std::string controls = files.write("[any]\nthrottle_axis=none\n");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {"render", {"render", "--out", "never.png"},
         "avilo: render needs the Qt drawing surface, and this avilo was built without it\n"},
        {"plot", {"plot", "--out", "never.svg"}, "avilo: plot needs Qt to draw, and this avilo was built without it\n"},
        {"a script's joystick", {"fly", "--ticks", "3", "--input", with_joystick},
         "avilo: " + with_joystick + ": the script attaches a joystick, and this avilo was built without one\n"},
        // A controls file is read as in every build; it is the joystick that is missing.
        {"a script's joystick with a controls file", {"fly", "--input", with_joystick, "--controls", controls},
         "avilo: " + with_joystick + ": the script attaches a joystick, and this avilo was built without one\n"},
        {"a device plugged in later", {"fly", "--input", new_device},
         "avilo: " + new_device + ": the script attaches a joystick, and this avilo was built without one\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = run_avilo(c.arguments);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

}  // namespace
}  // namespace avilo::testing
