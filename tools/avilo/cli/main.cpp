#include <csignal>
#include <cstdio>
#include <string>

#include "app/version.h"
#include "cli/arguments.h"
#include "cli/c_locale.h"
#include "cli/commands.h"
#include "cli/standard_output.h"
#include "platform/standard_descriptors.h"

namespace {

int run_command(int argc, char** argv) {
    using namespace avilo::tool;
    Arguments arguments;
    if (auto reason = parse_arguments(argc, argv, arguments)) {
        std::fprintf(stderr, "avilo: %s\nTry 'avilo --help'.\n", reason->c_str());
        return 2;
    }
    switch (arguments.command) {
        case Command::help: write_output(usage_text()); return 0;
        case Command::version: write_output(std::string("avilo ") + avilo::program_version + "\n"); return 0;
        case Command::plane: return run_plane_command(arguments);
        case Command::fly: return run_fly_command(arguments);
        case Command::render: return run_render_command(arguments);
        case Command::report: return run_report_command(arguments);
        case Command::plot: return run_plot_command(arguments);
        case Command::check: return run_check_command(arguments);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens a file, so that no file takes the number of a closed standard
    // descriptor; a closed standard output stays one that every write fails on.
    avilo::platform::fill_closed_standard_descriptors(avilo::platform::ClosedOutput::failing);
    // A reader that goes away ends the tool as it ends other command-line tools, even when the
    // parent left SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    avilo::tool::CLocaleScope c_locale;
    return avilo::tool::finish_output(run_command(argc, argv));
}
