#pragma once

#include <string>

namespace avilo::platform {

// The full path of the running executable (the link /proc/self/exe).
std::string module_file_name();

}  // namespace avilo::platform
