/*
 * Picks the command named by the first word, has that command's own parser fill its options and
 * runs it with them. Requests for help or the version are answered before any command is looked
 * at. A reason from a parser, like a missing or unknown command, ends in refuse with status 2;
 * otherwise the command's own status is returned. The option lists of the commands also serve
 * read_options, which asks here whether a name belongs to another command.
 */
#include "cli/command_line.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/version.h"
#include "check/check_command.h"
#include "cli/argument_values.h"
#include "cli/option_reader.h"
#include "cli/standard_output.h"
#include "fly/fly_command.h"
#include "plane/plane_command.h"
#include "plot/plot_command.h"
#include "render/render_command.h"
#include "report/report_command.h"
#include "score/score_command.h"

namespace avilo::tool {
namespace {

using Words = std::span<const std::string_view>;

int refuse(const std::string& reason) {
    std::fprintf(stderr, "avilo: %s\nTry 'avilo --help'.\n", reason.c_str());
    return 2;
}

// A command's options read by its own parser, then the command run with them.
template <typename Options>
int parse_and_run(Words words, std::optional<std::string> (*parse)(Words, Options&), int (*run)(const Options&)) {
    // The parser and the command must agree on the type of options, so pairing those of two
    // different commands does not compile. The options start from their defaults and live until
    // the command returns.
    Options options;
    if (auto reason = parse(words, options)) {
        return refuse(*reason);
    }
    return run(options);
}

template <typename Options>
bool has_option(std::vector<OptionReader> (*readers)(Options&), std::string_view name) {
    // A throwaway object, needed because the readers are built around the fields of an options
    // object. Only their names are looked at and nothing is read into it.
    Options options;
    for (const OptionReader& reader : readers(options)) {
        if (name == reader.name) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A new command's option list has to be added here, or the other commands will call its options
// unknown instead of saying that they do not belong.
bool is_tool_option(std::string_view name) {
    return has_option(fly_options, name) || has_option(render_options, name) || has_option(plot_options, name) ||
           has_option(report_options, name) || has_option(score_options, name);
}

int run_command_line(int argc, const char* const* argv) {
    std::vector<std::string_view> words(argv + 1, argv + argc);
    for (std::string_view word : words) {
        if (word == "--help" || word == "-h") {
            write_output(usage_text());
            return 0;
        }
    }
    if (words.size() == 1 && words.front() == "--version") {
        write_output(std::string("avilo ") + avilo::program_version + "\n");
        return 0;
    }
    if (words.empty()) {
        return refuse("no command given");
    }
    const std::string_view command = words.front();
    // Leaves out the command name, which is there because the empty case has returned above. The
    // span points into words and is valid only while that vector is unchanged.
    const Words rest = Words(words).subspan(1);
    if (command == "plane") {
        return parse_and_run(rest, parse_plane_options, run_plane_command);
    }
    if (command == "fly") {
        return parse_and_run(rest, parse_fly_options, run_fly_command);
    }
    if (command == "render") {
        return parse_and_run(rest, parse_render_options, run_render_command);
    }
    if (command == "report") {
        return parse_and_run(rest, parse_report_options, run_report_command);
    }
    if (command == "plot") {
        return parse_and_run(rest, parse_plot_options, run_plot_command);
    }
    if (command == "check") {
        return parse_and_run(rest, parse_check_options, run_check_command);
    }
    if (command == "score") {
        return parse_and_run(rest, parse_score_options, run_score_command);
    }
    return refuse("unknown command " + quoted(command) + " (known: plane, fly, render, report, plot, check, score)");
}

}  // namespace avilo::tool
