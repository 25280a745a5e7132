#include <csignal>

#include "base/c_locale_scope.h"
#include "cli/command_line.h"
#include "cli/standard_output.h"
#include "platform/standard_descriptors.h"

int main(int argc, char** argv) {
    // Before anything opens a file, so that no file takes the number of a closed standard
    // descriptor; a closed standard output stays one that every write fails on.
    avilo::platform::fill_closed_standard_descriptors(avilo::platform::ClosedOutput::failing);
    // A reader that goes away ends the tool as it ends other command-line tools, even when the
    // parent left SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    const avilo::CLocaleScope c_locale;
    return avilo::tool::finish_output(avilo::tool::run_command_line(argc, argv));
}
