// Recorded flights replayed through the tool and compared byte for byte with the traces they
// gave when they were recorded (golden/cases.txt names them; regenerate_golden.sh rewrites them).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

class GoldenTraceTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
};

struct GoldenCase {
    std::string name;
    std::vector<std::string> arguments;
};

std::vector<GoldenCase> read_cases() {
    std::vector<GoldenCase> cases;
    std::istringstream lines(read_file(source_path("tests/tools/golden/cases.txt")));
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t colon = line.find(':');
        if (line.empty() || line[0] == '#' || colon == std::string::npos) {
            continue;
        }
        GoldenCase c{line.substr(0, colon), {}};
        std::istringstream words(line.substr(colon + 1));
        for (std::string word; words >> word;) {
            c.arguments.push_back(word);
        }
        cases.push_back(c);
    }
    return cases;
}

// Whether the case's input script attaches a joystick, which a tool built without SDL refuses.
bool attaches_joystick(const GoldenCase& c) {
    for (std::size_t i = 0; i + 1 < c.arguments.size(); ++i) {
        if (c.arguments[i] == "--input") {
            std::istringstream lines(read_file(source_path(c.arguments[i + 1])));
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("joystick", 0) == 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

TEST_F(GoldenTraceTest, RecordedFlightsGiveTheirRecordedTraces) {
    const std::vector<GoldenCase> cases = read_cases();
    ASSERT_FALSE(cases.empty());
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!AVILO_TOOL_HAS_JOYSTICK && attaches_joystick(c)) {
            continue;
        }
        const std::string expected = read_file(source_path("tests/tools/golden/" + c.name + ".csv"));
        ASSERT_FALSE(expected.empty()) << "no golden trace; run tests/tools/regenerate_golden.sh";
        ToolRun run = run_avilo(c.arguments);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.err, "");
        // Compared line by line first, so that a difference shows where the flights part.
        std::istringstream got(run.out);
        std::istringstream want(expected);
        std::string got_line;
        std::string want_line;
        for (int line = 1; std::getline(want, want_line); ++line) {
            got_line.clear();
            std::getline(got, got_line);
            if (got_line != want_line) {
                ADD_FAILURE() << "first difference on line " << line << "\n got: " << got_line
                              << "\nwant: " << want_line;
                break;
            }
        }
        EXPECT_TRUE(run.out == expected) << "the trace differs from golden/" << c.name << ".csv";
    }
}

}  // namespace
}  // namespace avilo::testing
