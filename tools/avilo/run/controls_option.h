#pragma once

#include <optional>
#include <string>

#include "platform/controls_file.h"
#include "run/flight_options.h"

namespace avilo::tool {

// Reads the --controls file, if there is one, into controls (else they are the empty controls,
// under which every device reads as the program reads it without a controls file). A file that
// cannot be opened ends the tool: it prints why and returns status 1. What the reader could not
// read is printed as warnings on standard error, "warning: FILE:LINE: ...", and the rest is used.
std::optional<int> load_controls_option(const FlightOptions& options, platform::ControlsFile& controls);

// Reads the controls file at path into controls as the program reads its own, and prints what
// the reader could not read as those warnings, the file named as shown. Returns 0, or the reason
// the file cannot be opened (an errno value, for platform::open_error_text), and then leaves the
// empty controls.
int read_controls_with_warnings(const std::string& path, const std::string& shown, platform::ControlsFile& controls);

}  // namespace avilo::tool
