/*
 * Runs a table of argument lists through parse_command_line and checks the decision that comes
 * out. A row gives the words after the program's name, then the action, the plane file, the
 * refusal's text and the replay file expected for them. All four results are compared on every
 * row, so a refused or help row also pins the names it still has to report.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace avilo {
namespace {

TEST(CommandLineTest, ReadsAPlaneFileHelpAndVersionAndRefusesTheRest) {
    using Action = CommandLine::Action;
    struct Case {
        const char* name;
        std::vector<const char*> arguments;  // after the program's name
        Action action;
        std::string plane_file;
        std::string refusal;
        // Last and with a default, so that rows without a replay can leave it out.
        std::string replay_file = "";
    };
    // With "a.pla" and "b.pla" the first name stays in plane_file and the second appears only in
    // the refusal. After "--" a word with a leading dash is a name, so "--help" there gives
    // Action::run.
    const Case cases[] = {
        {"nothing", {}, Action::run, "", ""},
        {"a plane file", {"planes/racer.pla"}, Action::run, "planes/racer.pla", ""},
        {"help", {"--help"}, Action::help, "", ""},
        {"short help", {"-h"}, Action::help, "", ""},
        {"help after a plane", {"a.pla", "--help"}, Action::help, "a.pla", ""},
        {"version", {"--version"}, Action::version, "", ""},
        {"an unknown option", {"--fast"}, Action::refuse, "", "unknown option '--fast'"},
        {"an unknown short option", {"-x", "a.pla"}, Action::refuse, "", "unknown option '-x'"},
        {"two plane files", {"a.pla", "b.pla"}, Action::refuse, "a.pla", "one plane file only, and 'b.pla' is a second"},
        {"a name beginning with a dash after --", {"--", "-odd.pla"}, Action::run, "-odd.pla", ""},
        {"--help after -- is a name", {"--", "--help"}, Action::run, "--help", ""},
        {"a lone dash is a name", {"-"}, Action::run, "-", ""},
        {"a replay", {"--replay", "flights/a.avf"}, Action::run, "", "", "flights/a.avf"},
        {"a replay with no file", {"--replay"}, Action::refuse, "", "--replay needs the recorded flight's file"},
        {"a replay of an empty name", {"--replay", ""}, Action::refuse, "", "--replay needs the recorded flight's file"},
        {"two replays", {"--replay", "a.avf", "--replay", "b.avf"}, Action::refuse, "", "one flight to replay only",
         "a.avf"},
        {"a replay and a plane", {"a.pla", "--replay", "b.avf"}, Action::refuse, "a.pla",
         "a replay flies the plane of its recording, so 'a.pla' is one too many", "b.avf"},
        {"a replay's file may begin with a dash", {"--replay", "-odd.avf"}, Action::run, "", "", "-odd.avf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program's name fills the first place, as in main, so a row with no arguments still
        // passes a count of 1.
        std::vector<const char*> argv{"avilowin"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine line = parse_command_line(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.plane_file, c.plane_file);
        EXPECT_EQ(line.refusal, c.refusal);
        EXPECT_EQ(line.replay_file, c.replay_file);
    }
}

}  // namespace
}  // namespace avilo
