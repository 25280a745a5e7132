/*
 * Pins down what the avilo command line answers to wrong arguments, to a request for help and to a
 * request for its version. Each test hands a list of words to run_avilo and checks the exit status
 * and both output texts of the run it returns. The wrong command lines sit in one table, which a
 * single loop works through, so a new refusal needs only a new row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/platform_doubles.h"
#include "tool_runner.h"

namespace avilo::testing {
namespace {

class ArgumentsTest : public ::testing::Test {
protected:
    // Clears the installed platform services and the world before each test. The runs within one
    // test's loop get no such reset between them from this fixture.
    void SetUp() override { reset_program_state(); }
};

TEST_F(ArgumentsTest, BadArgumentsNameTheProblemAndExitWithTwo) {
    // One command line that must be refused: a label for failure reports, the words after the
    // program's name, and the message without the "avilo: " in front and the hint after it.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    };
    // Numbers are tried just past their limits. 4294967296 is one more than 32 unsigned bits hold,
    // and 2147483648 is one more than a recording's steps per tick may be. 1074 ticks of 1000000
    // moves make 1074000000 steps, above 1073741824, where 1073 ticks would still fit. Values
    // appear both as a separate word and after an equals sign, so both spellings are covered. An
    // option known to another command is reported as not belonging, except by plane and check,
    // which call --ticks unknown. For plane, --strict after the file counts as a second file.
    const Case cases[] = {
        {"nothing", {}, "no command given"},
        {"unknown command", {"crash"}, "unknown command 'crash' (known: plane, fly, render, report, plot, check, score)"},
        {"plane without file", {"plane"}, "plane needs exactly one FILE"},
        {"plane with two files", {"plane", "a.pla", "b.pla"}, "plane needs exactly one FILE"},
        {"plane with an option", {"plane", "--ticks"}, "unknown option '--ticks'"},
        {"unknown option", {"fly", "--speed", "3"}, "unknown option '--speed'"},
        {"stray word", {"fly", "100"}, "unexpected argument '100'"},
        {"missing value", {"fly", "--ticks"}, "option '--ticks' needs a value"},
        {"ticks not a number", {"fly", "--ticks", "ten"},
         "--ticks needs a whole number from 0 to 4294967295, not 'ten'"},
        {"negative moves", {"fly", "--moves=-1"}, "--moves needs a whole number from 0 to 4294967295, not '-1'"},
        {"ticks beyond 32 bits", {"fly", "--ticks", "4294967296"},
         "--ticks needs a whole number from 0 to 4294967295, not '4294967296'"},
        {"bad every", {"fly", "--every", "frame"}, "--every needs 'step' or 'tick', not 'frame'"},
        {"scene with a value", {"fly", "--scene=yes"}, "option '--scene' takes no value"},
        {"render option in fly", {"fly", "--out", "x.png"}, "option '--out' does not belong to 'fly'"},
        {"fly option in render", {"render", "--scene", "--out", "x.png"}, "option '--scene' does not belong to 'render'"},
        {"render without out", {"render", "--ticks", "1"}, "render needs --out FILE.png"},
        {"bad page flip", {"render", "--page-flip", "YES", "--out", "x.png"},
         "--page-flip needs 'yes' or 'no', not 'YES'"},
        {"size without x", {"render", "--size", "640", "--out", "x.png"},
         "--size needs WIDTHxHEIGHT, each from 1 to 8192, not '640'"},
        {"size of zero", {"render", "--size", "0x350", "--out", "x.png"},
         "--size needs WIDTHxHEIGHT, each from 1 to 8192, not '0x350'"},
        {"size too large", {"render", "--size=640x9000", "--out", "x.png"},
         "--size needs WIDTHxHEIGHT, each from 1 to 8192, not '640x9000'"},
        {"strict after the file", {"plane", "a.pla", "--strict"}, "plane needs exactly one FILE"},
        {"strict without file", {"plane", "--strict"}, "plane needs exactly one FILE"},
        {"report of nothing", {"report", "--csv"}, "report needs a FILE or --with-default"},
        {"report with a fly option", {"report", "--ticks", "3", "a.pla"}, "option '--ticks' does not belong to 'report'"},
        {"report with an unknown option", {"report", "-x", "a.pla"}, "unknown option '-x'"},
        {"report with no steps", {"report", "--moves", "0", "a.pla"}, "report needs --moves of 1 or more"},
        {"period of zero", {"report", "--period=0", "a.pla"}, "--period needs a whole number from 1 to 4294967295, not '0'"},
        {"period not a number", {"plot", "--period", "fast", "--out", "x.svg"},
         "--period needs a whole number from 1 to 4294967295, not 'fast'"},
        {"period in fly", {"fly", "--period", "30"}, "option '--period' does not belong to 'fly'"},
        {"controls without a file", {"fly", "--controls"}, "option '--controls' needs a value"},
        {"controls in report", {"report", "--controls", "c.ini", "a.pla"},
         "option '--controls' does not belong to 'report'"},
        {"compare in render", {"render", "--compare", "b.pla", "--out", "x.png"},
         "option '--compare' does not belong to 'render'"},
        {"plot without out", {"plot", "--ticks", "1"}, "plot needs --out FILE.svg or --out FILE.png"},
        {"plot to a picture of another kind", {"plot", "--out", "x.jpg"}, "plot needs --out FILE.svg or --out FILE.png"},
        {"plot with a render option", {"plot", "--weather", "clear", "--out", "x.svg"},
         "option '--weather' does not belong to 'plot'"},
        {"plot with a stray word", {"plot", "a.pla", "--out", "x.svg"}, "unexpected argument 'a.pla'"},
        {"plot with no steps", {"plot", "--moves=0", "--out", "x.svg"}, "plot needs --moves of 1 or more"},
        {"check without a recording", {"check"}, "check needs exactly one FILE, a flight recording"},
        {"check of two", {"check", "a.rec", "b.rec"}, "check needs exactly one FILE, a flight recording"},
        {"check with an option", {"check", "--ticks"}, "unknown option '--ticks'"},
        {"record in render", {"render", "--record", "a.rec", "--out", "x.png"},
         "option '--record' does not belong to 'render'"},
        {"record of too many steps a tick", {"fly", "--moves", "2147483648", "--record", "a.rec"},
         "--record needs --moves of at most 2147483647, as moves_per_frame"},
        {"record of too many steps in all", {"fly", "--ticks", "1074", "--moves", "1000000", "--record", "a.rec"},
         "--record needs --ticks times --moves of at most 1073741824, the flight steps a recording may fly"},
        {"plot too large", {"plot", "--size", "9000x10", "--out", "x.svg"},
         "--size needs WIDTHxHEIGHT, each from 1 to 8192, not '9000x10'"},
    };
    // No row's files are created here, so the arguments have to be judged before any file is
    // opened; otherwise a message about a missing file could come instead of the expected one.
    for (const Case& c : cases) {
        // All rows fail on the same lines below, so the label is what tells which one it was.
        SCOPED_TRACE(c.name);
        ToolRun run = run_avilo(c.arguments);
        EXPECT_EQ(run.exit_status, 2);
        // Compares the whole error text, not a part of it: a changed word in a message, an
        // additional line or a missing hint fails the row. Whoever rewords a message has to change
        // its row too.
        EXPECT_EQ(run.err, std::string("avilo: ") + c.message + "\nTry 'avilo --help'.\n");
        // A refused command line must leave standard output empty, so that nothing printed there
        // can pass for a result.
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ArgumentsTest, HelpListsEveryCommandAndOption) {
    // Help is asked for after a command word, and both spellings must win over running fly: status
    // 0 and no error text.
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        ToolRun run = run_avilo({"fly", help});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.err, "");
        for (const char* word : {"avilo plane FILE", "avilo fly", "avilo render", "--plane FILE", "--ticks N",
                                 "--moves M", "--every step|tick", "--input FILE", "--scene", "--weather TEXT",
                                 "--page-flip yes|no", "--size WxH", "--out FILE.png", "--help", "joystick AXES BUTTONS",
                                 "avilo plane --strict FILE", "avilo report", "avilo plot", "--period MS",
                                 "--compare FILE2", "--with-default", "--csv", "--strict", "FILE.svg|FILE.png",
                                 "T throttle V", "T key TEXT", "T stick X Y Z B1 B2", "T unplug", "T plug",
                                 "--controls FILE", "joystick AXES BUTTONS [gamepad]", "T axis I V", "T button I 0|1",
                                  "T plug AXES BUTTONS [gamepad]", "--version", "avilo check RECORDING", "--record FILE",
                                  "T restart", "--tick T", "--video FILE.mp4"}) {
            // Looks for each word anywhere in the help, so order and layout are free to change. A
            // short entry is also met by a longer one that contains it: "--strict" is found inside
            // "avilo plane --strict FILE". EXPECT rather than ASSERT lets one run list every word
            // that is absent.
            EXPECT_NE(run.out.find(word), std::string::npos) << word;
        }
    }
}

TEST_F(ArgumentsTest, VersionIsTheProjects) {
    ToolRun run = run_avilo({"--version"});
    EXPECT_EQ(run.exit_status, 0);
    // Compares with the macro instead of a written-out number, so a new version needs no change
    // here; the output must be this one line and nothing more.
    EXPECT_EQ(run.out, std::string("avilo ") + AVILO_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace avilo::testing
