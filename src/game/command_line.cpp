/*
 * Turns the program's arguments into one CommandLine value by a single pass from left to right,
 * and holds the usage text. Help, version and a refusal end the pass at once, so the first of them
 * on the line decides. Fields filled before such an end stay filled, so action has to be looked at
 * before the file names.
 */
#include "game/command_line.h"

#include <string_view>

namespace avilo {

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine line;
    bool options_ended = false;
    bool have_plane = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Only the first "--" is swallowed; a second one falls through to the last branches and
        // counts as a plane file.
        if (!options_ended && argument == "--") {
            options_ended = true;
        } else if (!options_ended && (argument == "--help" || argument == "-h")) {
            line.action = CommandLine::Action::help;
            return line;
        } else if (!options_ended && argument == "--version") {
            line.action = CommandLine::Action::version;
            return line;
        } else if (!options_ended && argument == "--replay") {
            // An empty name is refused because an empty replay_file means no replay, which the
            // checks for a second --replay and for a plane file rely on.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                line.action = CommandLine::Action::refuse;
                line.refusal = "--replay needs the recorded flight's file";
                return line;
            }
            if (!line.replay_file.empty()) {
                line.action = CommandLine::Action::refuse;
                line.refusal = "one flight to replay only";
                return line;
            }
            // The next argument is taken whatever it looks like, so "--replay --help" replays a
            // file named "--help".
            line.replay_file = argv[++i];
        } else if (!options_ended && argument.size() > 1 && argument.front() == '-') {
            line.action = CommandLine::Action::refuse;
            line.refusal = "unknown option '" + std::string(argument) + "'";
            return line;
        } else if (have_plane) {
            line.action = CommandLine::Action::refuse;
            line.refusal = "one plane file only, and '" + std::string(argument) + "' is a second";
            return line;
        } else {
            line.plane_file = argument;
            // The flag, not an empty plane_file, marks a plane as given, so an empty argument also
            // counts as the one allowed.
            have_plane = true;
        }
    }
    // Checked after the loop, so both orders, "--replay F P.pla" and "P.pla --replay F", are
    // refused alike.
    if (!line.replay_file.empty() && have_plane) {
        line.action = CommandLine::Action::refuse;
        line.refusal = "a replay flies the plane of its recording, so '" + line.plane_file + "' is one too many";
    }
    return line;
}

const char* command_line_help() {
    return "Usage: avilowin [FILE.pla]\n"
           "       avilowin --replay FILE\n"
           "       avilowin --help | --version\n"
           "Fly a radio-controlled model aeroplane from the airfield.\n"
           "\n"
           "  FILE.pla       fly this plane file instead of the settings file's plane_file\n"
           "  --replay FILE  replay a recorded flight (File > Replay flight...)\n"
           "  -h, --help     print this help and exit\n"
           "  --version      print the version and exit\n"
           "\n"
           "Each setting is looked up in $XDG_CONFIG_HOME/avilowin/AviloWin.ini (~/.config/...),\n"
           "then in avilowin/AviloWin.ini of each $XDG_CONFIG_DIRS folder (/etc/xdg), then in the\n"
           "AviloWin.ini that ships with the program. A relative plane file name is looked up in\n"
           "the current folder, then in $XDG_DATA_HOME/avilowin/planes/ (~/.local/share/...), then\n"
           "among the planes that ship with the program. Controls > Keys lists the keys.\n";
}

}  // namespace avilo
