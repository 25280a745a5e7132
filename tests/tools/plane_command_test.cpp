/*
 * Runs the plane command on plane files and compares its exit status, standard error and listing
 * with fixed text. The listing has nine value lines, each ending in the word file or default for
 * where its value came from, then three dimensions and thirteen vertices without such a word. One
 * full listing, that of the trainer file, is the whole expectation of the first test and lends its
 * vertex lines to the test of a partly filled file. The last test turns to files that cannot be
 * opened and holds plane and fly to the same message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

class PlaneCommandTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test and calls this before the body, so the reset
    // comes ahead of a test's first run. The cases of a table share that one reset.
    void SetUp() override { reset_program_state(); }
};

// Adjacent literals join into one string that is compared whole, so the padding counts: the second
// column starts after 21 characters and the source word after 25 more.
const char* const trainer_output =
    "thrust_coef          0.0035                   file\n"
    "drag_coef            0.0066                   file\n"
    "lift_coef            0.00133                  file\n"
    "gravity              0.0066                   file\n"
    "roll_coef            0.133                    file\n"
    "pitch_coef           0.066                    file\n"
    "view_scale           256                      file\n"
    "joystick_enabled     1 (on)                   file\n"
    "joystick_throttle    0 (off)                  file\n"
    "wing_half_span       0.792\n"
    "fin_height           0.198\n"
    "tailplane_half_span  0.28512\n"
    "vertex 0             0 0.6 0\n"
    "vertex 1             0 0.6 -0.15\n"
    "vertex 2             0 -0.6 0\n"
    "vertex 3             0 -0.6 0.198\n"
    "vertex 4             0 -0.45 0\n"
    "vertex 5             0.28512 -0.45 0\n"
    "vertex 6             0.28512 -0.6 0\n"
    "vertex 7             -0.28512 -0.6 0\n"
    "vertex 8             -0.28512 -0.45 0\n"
    "vertex 9             -0.792 0.3 0\n"
    "vertex 10            0.792 0.3 0\n"
    "vertex 11            0.792 0 0\n"
    "vertex 12            -0.792 0 0\n";

TEST_F(PlaneCommandTest, TheTrainerFileGivesExactlyTheBuiltInAircraft) {
    ToolRun run = run_avilo({"plane", "data/trner486.pla"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    // Comparing the full text also catches a line that is added, missing or out of order, which a
    // search for single values would let through.
    EXPECT_EQ(run.out, trainer_output);
}

TEST_F(PlaneCommandTest, EverySampleSuppliesAllNineValues) {
    struct Case {
        const char* name;
        const char* file;
        // Every line here ends in file, so a value that fell back to its default fails the case
        // even if the number happened to be the same.
        const char* values;  // the nine value lines
    };
    const Case cases[] = {
        {"glider", "data/glider.pla",
         "thrust_coef          0.0015                   file\n"
         "drag_coef            0.003                    file\n"
         "lift_coef            0.0022                   file\n"
         "gravity              0.004                    file\n"
         "roll_coef            0.1                      file\n"
         "pitch_coef           0.05                     file\n"
         "view_scale           256                      file\n"
         "joystick_enabled     1 (on)                   file\n"
         "joystick_throttle    0 (off)                  file\n"},
        {"racer", "data/racer.pla",
         "thrust_coef          0.006                    file\n"
         "drag_coef            0.0075                   file\n"
         "lift_coef            0.0012                   file\n"
         "gravity              0.0066                   file\n"
         "roll_coef            0.25                     file\n"
         "pitch_coef           0.09                     file\n"
         "view_scale           300                      file\n"
         "joystick_enabled     1 (on)                   file\n"
         "joystick_throttle    0 (off)                  file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = run_avilo({"plane", c.file});
        EXPECT_EQ(run.exit_status, 0);
        // Only the first nine lines are compared, as the dimensions and vertices that follow are
        // not in the table. substr stops at the end of a shorter output, so a listing cut short
        // fails the comparison instead of throwing.
        EXPECT_EQ(run.out.substr(0, std::string(c.values).size()), c.values);
    }
}

TEST_F(PlaneCommandTest, ValuesTheFileLacksAreMarkedDefault) {
    const std::string path = unique_temporary_name("/tmp/avilo_plane_command_test", ".pla");
    std::FILE* file = std::fopen(path.c_str(), "w");
    // An assertion, not an expectation: it leaves the test before fputs could be given a null
    // stream.
    ASSERT_NE(file, nullptr);
    std::fputs("0.004 a stronger motor\n0.0066\nno number here\n", file);
    // Closing writes out the buffered text, so it has to come before the tool opens the file.
    std::fclose(file);
    ToolRun run = run_avilo({"plane", path});
    std::remove(path.c_str());
    EXPECT_EQ(run.exit_status, 0);
    // The vertex lines are those of the trainer, cut from trainer_output at the first "vertex 0",
    // so the expectation follows any change made to them there.
    EXPECT_EQ(run.out,
              "thrust_coef          0.004                    file\n"
              "drag_coef            0.0066                   file\n"
              "lift_coef            0.00133                  default\n"
              "gravity              0.0066                   default\n"
              "roll_coef            0.133                    default\n"
              "pitch_coef           0.066                    default\n"
              "view_scale           256                      default\n"
              "joystick_enabled     1 (on)                   default\n"
              "joystick_throttle    0 (off)                  default\n"
              "wing_half_span       0.792\n"
              "fin_height           0.198\n"
              "tailplane_half_span  0.28512\n" +
                  std::string(trainer_output).substr(std::string(trainer_output).find("vertex 0")));
}

TEST_F(PlaneCommandTest, AFileThatCannotBeOpenedEndsWithStatusOne) {
    struct Case {
        const char* name;
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", "data/no_such_plane.pla", "No such file or directory"},
        {"in a missing folder", "no/such/folder/plane.pla", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file goes through both commands, which must refuse it with the same words.
        for (const char* command : {"plane", "fly"}) {
            SCOPED_TRACE(command);
            // plane takes its file as a plain argument, while fly needs it after --plane.
            ToolRun run = std::string(command) == "plane" ? run_avilo({"plane", c.file})
                                                         : run_avilo({"fly", "--plane", c.file});
            EXPECT_EQ(run.exit_status, 1);
            // The message quotes the path as it was given and ends with the system's text for the
            // error. Both cases are a missing path, so they share one reason.
            EXPECT_EQ(run.err, std::string("avilo: cannot open plane file '") + c.file + "': " + c.reason + "\n");
            // Nothing may be printed before the failure: a script reading standard output gets
            // either a listing or nothing.
            EXPECT_EQ(run.out, "");
        }
    }
}

}  // namespace
}  // namespace avilo::testing
