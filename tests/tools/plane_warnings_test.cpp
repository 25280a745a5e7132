// The warnings of avilo plane: each trap of a plane file on a small file of its own, named by its
// line on standard error while the values are still read as the simulator reads them, and none
// for the sample files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

class PlaneWarningsTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
};

// The nine lines of the trainer, each replaceable.
std::string trainer_with(int line, const std::string& text) {
    // In the order the file is read: six coefficients, the view scale, then the joystick and
    // throttle flags as T and F.
    std::vector<std::string> lines{"0.0035", "0.0066", "0.00133", "0.0066", "0.133", "0.066", "256", "T", "F"};
    // Lines count from 1, as in the warnings, so line must be 1 to 9; 0 or 10 would write outside
    // the vector.
    lines[line - 1] = text;
    std::string file;
    for (const std::string& l : lines) {
        file += l + "\n";
    }
    return file;
}

TEST_F(PlaneWarningsTest, EachTrapIsNamedByItsLine) {
    struct Case {
        const char* name;
        std::string file;
        // Each warning must end in a newline, the last one too, as the loop that builds the
        // expected text steps from one newline to the next.
        std::string warnings;  // after "warning: FILE:", one a line
    };
    const Case cases[] = {
        {"a heading above the values", "My trainer\n" + trainer_with(9, "F"),
         "1: the first line is not a number, so thrust_coef keeps its built-in 0.0035; a heading or remark line here "
         "moves every value one line down (a remark may follow a number on its line)\n"
         "7: view_scale 0.066 is less than a twentieth of the samples' 256 to 300\n"},
        {"a decimal comma", trainer_with(2, "0,0045 drag"),
         "2: drag_coef reads as 0: a comma ends the number; write 0.0045 with a full stop\n"
         "2: drag_coef 0 is less than a twentieth of the samples' 0.003 to 0.0075\n"},
        {"a comma after a whole number", trainer_with(7, "  256,5"),
         "7: view_scale reads as 256: a comma ends the number; write 256.5 with a full stop\n"},
        {"a comma followed by a remark is no decimal comma", trainer_with(7, "256, the zoom"), ""},
        {"a line of 254 characters splits", trainer_with(5, "0.133" + std::string(249, ' ')),
         "5: this line has 254 characters or more: the reader takes 254 as one line and the rest as the next, so "
         "every value after it moves down one line\n"
         "5: pitch_coef is not a number here and keeps its built-in 0.066, while later lines are read: a blank or "
         "remark line moves every value after it one line down\n"
         "6: view_scale 0.066 is less than a twentieth of the samples' 256 to 300\n"},
        {"a line of 253 characters does not", trainer_with(5, "0.133" + std::string(248, ' ')), ""},
        {"a long line with a CR LF", "0.0035" + std::string(248, ' ') + "\r\n0.0066\r\n",
         "1: this line has 254 characters or more: the reader takes 254 as one line and the rest as the next, so "
         "every value after it moves down one line\n"
         "1: drag_coef is not a number here and keeps its built-in 0.0066, while later lines are read: a blank or "
         "remark line moves every value after it one line down\n"},
        {"a line just short of it with a CR LF", "0.0035" + std::string(247, ' ') + "\r\n0.0066\r\n", ""},
        {"a long last line splits too", "0.0035" + std::string(300, ' '),
         "1: this line has 254 characters or more: the reader takes 254 as one line and the rest as the next, so "
         "every value after it moves down one line\n"},
        {"a lower-case f on the joystick line", trainer_with(8, "f"),
         "8: joystick_enabled is on: this line starts with a lower-case f, and only a capital F turns a flag off\n"},
        {"false on the throttle line", trainer_with(9, "false"),
         "9: joystick_throttle is on: this line starts with a lower-case f, and only a capital F turns a flag off\n"},
        {"a negative value", trainer_with(6, "-0.066"), "6: pitch_coef -0.066 is negative (the samples' 0.05 to 0.09)\n"},
        {"far above the samples", trainer_with(4, "0.5"),
         "4: gravity 0.5 is more than 20 times the samples' 0.004 to 0.0066\n"},
        {"within twenty times", trainer_with(4, "0.13"), ""},
        {"far below the samples", trainer_with(3, "0.00005"),
         "3: lift_coef 5e-05 is less than a twentieth of the samples' 0.0012 to 0.0022\n"},
        {"not a finite number", trainer_with(5, "inf"), "5: roll_coef inf is not a finite number\n"},
        {"a thrust just above the glider limit", trainer_with(1, "0.0021"),
         "1: thrust_coef 0.0021 is just above the glider limit 0.002: the model is powered and starts at rest on the "
         "runway; at 0.002 or below it would start in the air as a glider\n"},
        {"a thrust at the glider limit", trainer_with(1, "0.002"),
         "1: thrust_coef 0.002 is at or just below the glider limit 0.002: the model is a glider and starts in the "
         "air; above 0.002 it would start at rest on the runway\n"},
        {"a thrust clear of it", trainer_with(1, "0.0023"), ""},
        {"a blank line among the values", "0.0035\n0.0066\n\n0.0066\n0.133\n",
         "3: lift_coef is not a number here and keeps its built-in 0.00133, while later lines are read: a blank or "
         "remark line moves every value after it one line down\n"},
        {"a short file keeps its defaults quietly", "0.0035\n0.0066\n", ""},
        {"a blank last line is no trap", "0.0035\n0.0066\n\n", ""},
        {"an empty file", "", ""},
        {"lines after the ninth are not read", trainer_with(9, "F") + "a remark\nf\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One file serves both runs of a case, so the path in the expected text is the same with
        // and without --strict.
        const std::string path = write_temporary_file(c.file);
        // The flag must change the exit status alone: both runs are held to the same warnings.
        for (const bool strict : {false, true}) {
            SCOPED_TRACE(strict ? "strict" : "not strict");
            std::vector<std::string> arguments{"plane", path};
            if (strict) {
                // Position 1 puts the flag between the command and the path.
                arguments.insert(arguments.begin() + 1, "--strict");
            }
            const ToolRun run = run_avilo(arguments);
            std::string expected;
            // Turns the short form of the table into the tool's lines. "7: text\n" becomes
            // "warning: PATH:7: text\n", and an empty string skips the loop and expects a silent
            // run.
            for (std::size_t at = 0; at < c.warnings.size();) {
                // The +1 keeps the newline in the piece. Without a closing newline find gives
                // npos, the sum wraps to 0 and the loop would start over.
                const std::size_t end = c.warnings.find('\n', at) + 1;
                expected += "warning: " + path + ":" + c.warnings.substr(at, end - at);
                at = end;
            }
            // An exact match, so a warning too many, or two in the wrong order, fails as well.
            EXPECT_EQ(run.err, expected);
            // Warnings alone leave the status at 0; it takes both --strict and at least one
            // warning to make it 1.
            EXPECT_EQ(run.exit_status, strict && !expected.empty() ? 1 : 0);
            // Vertex 12 is the last line of the listing, so finding it shows that the output runs
            // to its end even when the status is 1.
            EXPECT_NE(run.out.find("vertex 12"), std::string::npos);
        }
        // Removed only after the second run, which reads the same file.
        std::remove(path.c_str());
    }
}

TEST_F(PlaneWarningsTest, TheSamplesGiveNone) {
    for (const char* file : {"data/trner486.pla", "data/glider.pla", "data/racer.pla"}) {
        SCOPED_TRACE(file);
        // With --strict a single warning would also turn the status to 1, so both expectations
        // guard the samples.
        const ToolRun run = run_avilo({"plane", "--strict", file});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.err, "");
    }
}

// The values are still read as the simulator reads them: the warnings only add lines.
TEST_F(PlaneWarningsTest, TheValuesAreReadAsBefore) {
    const std::string path = write_temporary_file("Heading\n0.0035\n0,0045\n");
    const ToolRun run = run_avilo({"plane", path});
    std::remove(path.c_str());
    EXPECT_EQ(run.exit_status, 0);
    const std::string values =
        "thrust_coef          0.0035                   default\n"
        "drag_coef            0.0035                   file\n"
        "lift_coef            0                        file\n";
    // Compares the first three lines only. Standard error is left to the table of warnings above.
    EXPECT_EQ(run.out.substr(0, values.size()), values);
}

}  // namespace
}  // namespace avilo::testing
