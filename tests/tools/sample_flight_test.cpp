// Each sample plane file flies a whole circuit under its script: it gets into the air, a
// powered one climbs, it turns, and it ends at rest on the ground without a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "csv_table.h"
#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

// Runs the fly command once per aircraft and judges the flight only by the CSV rows it prints. A
// single pass over the rows gathers what held at any moment: airborne, crashed, greatest height
// and widest turn. The last row alone then shows whether the flight ended at rest. The fixture
// resets the program state before the test, not between aircraft.
class SampleFlightTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
};

constexpr double ground_level = -1.8;
constexpr double pi = 3.141592653589793;

// Zero points along +y and 90 along +x. The result jumps between 180 and -180, so two headings
// can't be compared by plain subtraction.
double heading_degrees(const CsvTable& t, std::size_t row) {
    return std::atan2(t.number(row, "fwd_x"), t.number(row, "fwd_y")) * 180.0 / pi;
}

TEST_F(SampleFlightTest, EverySampleTakesOffTurnsAndLands) {
    struct Case {
        const char* name;
        const char* plane;  // empty: the built-in aircraft
        const char* script;
        const char* ticks;
        bool powered;
    };
    const Case cases[] = {
        {"built-in trainer", "", "tests/tools/scripts/trainer_circuit.txt", "900", true},
        {"trainer file", "data/trner486.pla", "tests/tools/scripts/trainer_circuit.txt", "900", true},
        {"racer", "data/racer.pla", "tests/tools/scripts/racer_circuit.txt", "800", true},
        {"glider", "data/glider.pla", "tests/tools/scripts/glider_circuit.txt", "750", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"fly", "--ticks", c.ticks, "--input", c.script};
        if (*c.plane != '\0') {
            arguments.insert(arguments.end(), {"--plane", c.plane});
        }
        ToolRun run = run_avilo(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        CsvTable t = parse_csv(run.out);
        // The reads of row 0 and the size() - 1 below need at least one row.
        ASSERT_FALSE(t.rows.empty());

        bool airborne = false;
        bool crashed = false;
        double start_z = t.number(0, "pos_z");
        double highest_z = start_z;
        double start_heading = heading_degrees(t, 0);
        double largest_turn = 0.0;
        for (std::size_t r = 0; r < t.rows.size(); ++r) {
            airborne = airborne || t.field(r, "airborne") == "1";
            crashed = crashed || t.field(r, "crashed") == "1";
            highest_z = std::max(highest_z, t.number(r, "pos_z"));
            // Wraps the difference into -180 to 180: from 170 to -170 is -340, which becomes 20.
            // This is the distance from the starting heading, not turning added up, so a full
            // circle still peaks at 180.
            double turn = std::fabs(std::remainder(heading_degrees(t, r) - start_heading, 360.0));
            largest_turn = std::max(largest_turn, turn);
        }
        const std::size_t last = t.rows.size() - 1;
        EXPECT_TRUE(airborne);
        EXPECT_FALSE(crashed);
        if (c.powered) {
            EXPECT_GT(highest_z - ground_level, 2.0);  // at least ten on the altitude text
        }
        EXPECT_GT(largest_turn, 90.0);
        EXPECT_EQ(t.field(last, "airborne"), "0");
        EXPECT_EQ(t.field(last, "crashed"), "0");
        // Both sides are narrowed to float, so the exact comparison ignores digits beyond float
        // precision in the printed value.
        EXPECT_EQ(static_cast<float>(t.number(last, "pos_z")), static_cast<float>(ground_level));
        EXPECT_LT(t.number(last, "speed"), 0.01);
    }
}

}  // namespace
}  // namespace avilo::testing
