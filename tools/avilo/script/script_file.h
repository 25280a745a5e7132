#pragma once

#include <optional>
#include <string>

#include "input_script.h"
#include "recording/recording_reader.h"
#include "run/flight_options.h"
#include "script/input_script.h"

namespace avilo::tool {

// What --input names: an input script, or a flight recording, told apart by the file's first
// line (a recording's is its format line, which no script can start with).
struct FlightInput {
    bool is_recording = false;
    InputScript script;
    Recording recording;
};

// Reads and parses the --input file, if any. On failure prints the message and returns the exit
// status: 1 when the file cannot be read, 2 for a bad line.
std::optional<int> load_flight_input(const FlightOptions& options, FlightInput& input);

// A recording brings its own plane, settings, devices and ticks: --plane, --ticks, --moves and
// --controls beside it are refused with status 2, with the message printed.
std::optional<int> refuse_options_beside_recording(const FlightOptions& options);

// The same for a command that takes only a script: a recording is refused with status 2.
std::optional<int> load_input_script(const FlightOptions& options, InputScript& script);

// The same for a command that takes only a recording: a script is refused with status 2.
std::optional<int> load_recording(const std::string& path, Recording& recording);

}  // namespace avilo::tool
