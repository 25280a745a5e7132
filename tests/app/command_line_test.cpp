/*
 * Runs a table of argument lists through parse_command_line and compares the action, the plane
 * file and the refusal text. Each case states all three, so whatever does not apply has to stay
 * empty. Options count only before "--"; after it an argument is a name, whatever it begins with.
 */
#include "app/command_line.h"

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
        // Holds a plane named before the deciding argument: "a.pla" survives a later --help or a
        // second plane, while "-x" ahead of "a.pla" is refused with this still empty.
        std::string plane_file;
        std::string refusal;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> argv{"avilowin"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // argv has no null pointer after its last entry, so the count is the parser's only bound.
        const CommandLine line = parse_command_line(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.plane_file, c.plane_file);
        EXPECT_EQ(line.refusal, c.refusal);
    }
}

}  // namespace
}  // namespace avilo
