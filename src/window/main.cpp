#include <QApplication>
#include <cstdio>

#include "base/version.h"
#include "game/application.h"
#include "game/command_line.h"
#include "platform/standard_descriptors.h"
#include "window/program.h"

int main(int argc, char* argv[]) {
    // Before Qt opens its display connection: started with standard error closed, that
    // connection would take descriptor 2 and receive the program's log and Qt's warnings.
    avilo::platform::fill_closed_standard_descriptors(avilo::platform::ClosedOutput::discarded);
    // The command line is read before Qt, so help and version need no display.
    const avilo::CommandLine line = avilo::parse_command_line(argc, argv);
    switch (line.action) {
        case avilo::CommandLine::Action::help:
            std::fputs(avilo::command_line_help(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case avilo::CommandLine::Action::version:
            std::printf("avilowin %s\n", avilo::program_version);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case avilo::CommandLine::Action::refuse:
            std::fprintf(stderr, "avilowin: %s (avilowin --help tells more)\n", line.refusal.c_str());
            return 2;
        case avilo::CommandLine::Action::run:
            break;
    }
    avilo::plane_choice.chosen_file = line.plane_file;
    QApplication application(argc, argv);
    return avilo::run_program(line.replay_file);
}
