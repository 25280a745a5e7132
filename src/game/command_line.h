#pragma once

#include <string>

namespace avilo {

// What the window program's command line asks for.
struct CommandLine {
    enum class Action { run, help, version, refuse };
    Action action = Action::run;
    std::string plane_file;  // the plane file to fly, or empty for the settings file's
    std::string replay_file;  // a recorded flight to replay, or empty
    std::string refusal;     // why the line is refused, one line
};

// Reads avilowin [--help | -h | --version] [--replay FILE | FILE.pla]; "--" ends the options,
// so a plane file whose name begins with "-" can be given after it. A replay flies the plane of
// its recording, so it takes no plane file.
CommandLine parse_command_line(int argc, const char* const* argv);

// The text --help prints.
const char* command_line_help();

}  // namespace avilo
