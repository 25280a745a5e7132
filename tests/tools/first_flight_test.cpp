// The first flight as the README and the manual advise it: full throttle, nine presses of 2 on
// the runway, and four presses of 8 within the second after the model has left the ground. A
// person cannot press at a given tick, so the presses go anywhere in that second, and each
// timing must climb away without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "csv_table.h"
#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

class FirstFlightTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
};

// The number the altitude text shows, from "alt:    15".
int altitude_reading(const CsvTable& t, std::size_t row) {
    const std::string text = t.field(row, "altitude_text");
    const std::string::size_type colon = text.find(':');
    return colon == std::string::npos ? -1 : std::atoi(text.c_str() + colon + 1);
}

constexpr int ticks = 400;                // 12 s at the shipped 30 ms a tick
constexpr std::size_t ten_seconds = 333;  // the tick 10 s after the start
constexpr int first_window_tick = 100;    // the presses of 8 may come from here ...
constexpr int last_window_tick = 133;     // ... to here: 34 ticks, a little over a second

TEST_F(FirstFlightTest, TheAdvisedKeysClimbAwayWhereverInTheirSecondThePressesOfEightCome) {
    struct Case {
        const char* name;
        const char* plane;  // empty: the built-in trainer
    };
    const Case planes[] = {{"built-in trainer", ""}, {"trainer file", "data/trner486.pla"}};
    TemporaryFiles files;
    for (const Case& plane : planes) {
        std::vector<int> window;
        for (int tick = first_window_tick; tick <= last_window_tick; tick += 3) {
            window.push_back(tick);
        }
        for (const int eights_at : window) {
            SCOPED_TRACE(std::string(plane.name) + ", 8 four times before tick " + std::to_string(eights_at));
            const std::string script = files.write("1 key s\n1 key 222222222\n" + std::to_string(eights_at) + " key 8888\n");
            std::vector<std::string> arguments{"fly", "--ticks", std::to_string(ticks), "--every", "tick", "--input", script};
            if (*plane.plane != '\0') {
                arguments.insert(arguments.end(), {"--plane", plane.plane});
            }
            const ToolRun run = run_avilo(arguments);
            ASSERT_EQ(run.exit_status, 0) << run.err;
            const CsvTable t = parse_csv(run.out);
            ASSERT_EQ(t.rows.size(), static_cast<std::size_t>(ticks));

            // It leaves the ground before the window opens, so that "Airborne" is the cue.
            std::size_t lift_off = t.rows.size();
            for (std::size_t r = 0; r < t.rows.size() && lift_off == t.rows.size(); ++r) {
                if (t.field(r, "airborne") == "1") {
                    lift_off = r;
                }
            }
            EXPECT_LT(lift_off + 1, static_cast<std::size_t>(first_window_tick));

            // No crash; once the altitude reads 15 it never reads less, and after 10 s it reads
            // 35 or more.
            std::size_t at_fifteen = t.rows.size();
            int lowest_after = 1000;
            for (std::size_t r = 0; r < t.rows.size(); ++r) {
                ASSERT_EQ(t.field(r, "crashed"), "0") << "tick " << r + 1;
                if (at_fifteen == t.rows.size() && altitude_reading(t, r) >= 15) {
                    at_fifteen = r;
                }
                if (at_fifteen != t.rows.size()) {
                    lowest_after = std::min(lowest_after, altitude_reading(t, r));
                }
            }
            ASSERT_LT(at_fifteen, t.rows.size());
            EXPECT_GE(lowest_after, 15);
            EXPECT_GE(altitude_reading(t, ten_seconds - 1), 35);
        }
    }
}

}  // namespace
}  // namespace avilo::testing
