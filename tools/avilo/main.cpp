/*
 * Turns the command line into the process's exit status: one parse fills the arguments, then the
 * chosen command runs and its result is returned.
 */
#include <cstdio>
#include <string>

#include "arguments.h"
#include "c_locale.h"
#include "commands.h"

int main(int argc, char** argv) {
    using namespace avilo::tool;
    CLocaleScope c_locale;
    Arguments arguments;
    if (auto reason = parse_arguments(argc, argv, arguments)) {
        std::fprintf(stderr, "avilo: %s\nTry 'avilo --help'.\n", reason->c_str());
        return 2;
    }
    switch (arguments.command) {
        case Command::help: std::fputs(usage_text(), stdout); return 0;
        case Command::plane: return run_plane_command(arguments);
        case Command::fly: return run_fly_command(arguments);
        case Command::render: return run_render_command(arguments);
    }
    // Reached only when command holds none of the four cases above.
    return 2;
}
