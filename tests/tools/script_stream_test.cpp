// Input scripts read as streams, from pipes, FIFOs and devices, some of them endless: a good one
// flies, and a bad one ends the tool within a bounded memory and time with one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tool_runner.h"

namespace avilo::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif
#else
constexpr bool address_sanitizer = false;
#endif

// An address space of 1 GB, which a tool that reads an endless script whole soon fills. The
// AddressSanitizer reserves far more than that for its shadow memory, so it runs unlimited.
const std::string memory_limit = address_sanitizer ? "" : "ulimit -v 1048576; ";

TEST(ScriptStreamTest, StreamedScriptsFlyOrEndWithOneLine) {
    struct Case {
        const char* name;
        std::string line;
        int exit_status;
        std::string err;
        int out_lines;  // the header and a row per tick for a flight
    };
    const std::string fly_two_ticks = "avilo fly --ticks 2 --every tick --input ";
    const std::string blanks = " | tr '\\0' ' '; echo; echo '2 throttle 0.5'; } | " + fly_two_ticks + "/dev/stdin";
    const Case cases[] = {
        {"FIFO", "f=$(mktemp -u); mkfifo $f; echo '2 throttle 0.5' > $f & " + fly_two_ticks + "$f; s=$?; rm $f; exit $s",
         0, "", 3},
        {"longest line through a pipe", "{ head -c 1048576 /dev/zero" + blanks, 0, "", 3},
        {"line one byte longer through a pipe", "{ head -c 1048577 /dev/zero" + blanks, 2,
         "avilo: /dev/stdin:1: line too long\n", 0},
        {"endless zero bytes", "avilo fly --input /dev/zero", 2, "avilo: /dev/zero:1: NUL byte\n", 0},
        {"endless line", "yes | tr -d '\\n' | avilo fly --input /dev/stdin", 2,
         "avilo: /dev/stdin:1: line too long\n", 0},
        {"endless lines of y", "yes | avilo fly --input /dev/stdin", 2,
         "avilo: /dev/stdin:1: expected a tick number from 1 or 'joystick', found 'y'\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = run_shell(memory_limit + c.line, {.seconds = 5});
        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.out_lines);
    }
}

}  // namespace
}  // namespace avilo::testing
