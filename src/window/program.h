#pragma once

#include <string>

namespace avilo {

// Runs the program in the Qt application that main has made: installs the services, makes the
// window and the devices, shows the window and runs the message loop, then shuts down and
// removes every service before the devices go. Every flight is recorded into the flights
// folder; a replay file, when given, is replayed at the start instead. Returns the loop's exit
// code.
int run_program(const std::string& replay_file = std::string());

}  // namespace avilo
