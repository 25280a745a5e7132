#pragma once

#include <optional>

#include "arguments.h"
#include "input_script.h"

namespace avilo::tool {

// Reads and parses the --input script, if any. On failure prints the message and returns the
// exit status: 1 when the file cannot be read, 2 for a bad line.
std::optional<int> load_input_script(const Arguments& arguments, InputScript& script);

}  // namespace avilo::tool
