// The tool of a build without Qt and SDL: it flies, reports and reads plane files as ever, and refuses
// what needs a backend it lacks with a reason and status 1, before it flies.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

TEST(ToolWithoutBackendsTest, RefusesWhatNeedsAMissingBackend) {
    reset_program_state();
    const std::string with_joystick = write_temporary_file("joystick 3 2\n2 stick 0 0 0 0 0\n");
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = run_avilo(c.arguments);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    std::remove(with_joystick.c_str());
}

}  // namespace
}  // namespace avilo::testing
