// avilo's --controls: the file is read and checked in every build, whether or not the script has
// a device to read with it; one that cannot be opened ends the run before it flies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace avilo::testing
