#pragma once

#include <string>

namespace avilo {

// Runs the program in the Qt application that main has made: installs the services, makes the
// window and the devices, shows the window and runs the message loop, then shuts down and
// removes every service before the devices go. Every flight is recorded into the flights
// folder; a replay file, when given, is replayed at the start instead. Returns the loop's exit
// code.
//
// A SIGHUP, SIGINT or SIGTERM ends the loop, and the run shuts down as after a close, its
// recording whole; the process then ends by that signal. When the loop ends the process itself
// (Qt calls exit(1) once the display connection is lost), the same shut-down runs from exit.
int run_program(const std::string& replay_file = std::string());

// The run without the end by a signal: end_signal is the signal that ended it, or 0.
int run_window(const std::string& replay_file, int& end_signal);

}  // namespace avilo
