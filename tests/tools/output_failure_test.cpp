// Output the tool cannot write: a full device, a closed standard output and a reader that goes
// away. Each ends the tool at once with a status that says so, never with 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_runner.h"

namespace avilo::testing {
namespace {

const std::string endless_flight = "avilo fly --ticks 4294967295 --every tick";
const std::string full_device = "avilo: cannot write output: No space left on device\n";
const std::string closed_output = "avilo: cannot write output: Bad file descriptor\n";

TEST(OutputFailureTest, LostOutputGivesItsStatusAndAtMostOneLine) {
    struct Case {
        const char* name;
        std::string line;
        RunOptions options;
        int exit_status;
        std::string err;
    };
    const RunOptions bounded{.seconds = 5};
    const RunOptions short_reader{.read_out = 1000, .seconds = 5};
    const Case cases[] = {
        {"help into a full device", "avilo --help > /dev/full", {}, 1, full_device},
        {"plane into a full device", "avilo plane data/trner486.pla > /dev/full", {}, 1, full_device},
        {"short flight into a full device", "avilo fly --ticks 3 > /dev/full", {}, 1, full_device},
        {"endless flight into a full device stops", endless_flight + " > /dev/full", bounded, 1, full_device},
        {"help with standard output closed", "avilo --help >&-", {}, 1, closed_output},
        {"plane with standard output closed", "avilo plane data/trner486.pla >&-", {}, 1, closed_output},
        {"endless flight with standard output closed stops", endless_flight + " >&-", bounded, 1, closed_output},
        // Killed by SIGPIPE, as other command-line tools are: 128 + 13.
        {"reader goes away", endless_flight, short_reader, 141, ""},
        {"reader goes away, SIGPIPE ignored by the parent", "trap '' PIPE; " + endless_flight, short_reader, 141,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = run_shell(c.line, c.options);
        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_EQ(run.err, c.err);
    }
}

// A parent may leave SIGPIPE blocked, and then the write fails with EPIPE instead: the flight
// stops there, quietly, as the reader is no longer listening.
TEST(OutputFailureTest, ReaderGoneWithSigpipeBlockedEndsTheFlightQuietlyWithStatus1) {
    const ToolRun run = run_avilo({"fly", "--ticks", "4294967295", "--every", "tick"},
                                  {.read_out = 1000, .sigpipe_blocked = true, .seconds = 5});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.size(), 1000u);
}

}  // namespace
}  // namespace avilo::testing
