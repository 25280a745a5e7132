#pragma once

namespace avilo::tool {

// Reads argv[1..argc-1], runs the command it names and returns the tool's exit status. A wrong
// command line is said in one line on standard error, with the pointer to --help, and status 2.
int run_command_line(int argc, const char* const* argv);

// The text of avilo --help.
const char* usage_text();

}  // namespace avilo::tool
