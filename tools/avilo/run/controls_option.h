#pragma once

#include <optional>

#include "platform/controls_file.h"
#include "run/flight_options.h"

namespace avilo::tool {

// Reads the --controls file, if there is one, into controls (else they are the empty controls,
// under which every device reads as the program reads it without a controls file). A file that
// cannot be opened ends the tool: it prints why and returns status 1. What the reader could not
// read is printed as warnings on standard error, "warning: FILE:LINE: ...", and the rest is used.
std::optional<int> load_controls_option(const FlightOptions& options, platform::ControlsFile& controls);

}  // namespace avilo::tool
